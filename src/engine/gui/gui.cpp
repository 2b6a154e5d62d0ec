#include "engine/gui/gui.h"

#include <imgui.h>

#include <cstring>
#include <string>

#include "engine/app/screen.h"
#include "engine/app/time.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/gui/gui_frame.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

struct GuiState {
    TextureHandle fontTexture;  ///< Exists as long as ImGui's context does.
    bool frameOpen = false;
    int openPanels = 0;
    int looseButtons = 0;
    bool changed = false;
    bool changedInLatestPass = false;
};

GuiState& State() {
    static GuiState state;
    return state;
}

void CreateContext() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    State().fontTexture = Texture::Create(width, height, TextureFormat::Alpha8);
    State().fontTexture->LoadRawData({pixels, static_cast<std::size_t>(width) * height});
}

/// The first finger stands in for the mouse.
void FeedPointer(ImGuiIO& io) {
    const std::span<const Touch> touches = Input::GetTouches();
    const Vec2 position = touches.empty() ? Input::GetMousePosition() : touches.front().position;
    io.MousePos = {position.x, io.DisplaySize.y - position.y};
    io.MouseDown[0] =
        touches.empty() ? Input::IsMouseHeld(MouseButton::Left) : touches.front().phase != TouchPhase::Ended;
    io.MouseWheel = Input::GetMouseWheel();
}

void OpenFrame() {
    if (std::exchange(State().frameOpen, true)) {
        return;
    }
    if (!State().fontTexture) {
        CreateContext();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight()));
    io.DeltaTime = Time::GetDeltaTime();
    FeedPointer(io);
    ImGui::NewFrame();
    Gui::SetColor(kWhite);
}

bool NoteChange(bool changed) {
    State().changed = State().changed || changed;
    return changed;
}

void BeginWindow(const Rect& rect, const std::string& title, ImGuiWindowFlags flags) {
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    ImGui::Begin(title.c_str(), nullptr, kFixedWindow | flags);
}

void DrawText(Vec2 corner, std::string_view text) {
    ImGui::GetBackgroundDrawList()->AddText({corner.x, corner.y}, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                            text.data() + text.size());
}

void AppendDrawList(RenderPass& pass, const ImDrawList& list) {
    const Vec2 screen(pass.viewport.width, pass.viewport.height);
    const auto firstVertex = static_cast<std::uint32_t>(pass.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(pass.indices.size());
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        const Vec2 clip = Vec2(vertex.pos.x, screen.y - vertex.pos.y) / screen * 2.0f - 1.0f;
        pass.vertices.push_back(
            {Vec4(clip, 0.0f, 1.0f), {vertex.uv.x, vertex.uv.y}, {}, ToColor(Color32::FromPacked(vertex.col))});
    }
    for (const ImDrawIdx index : list.IdxBuffer) {
        pass.indices.push_back(firstVertex + index);
    }
    for (const ImDrawCmd& command : list.CmdBuffer) {
        const glm::ivec4 box(command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w);
        const BatchState state{.program = {.textured = true},
                               .state = {.depthTest = DepthTest::Disabled, .cull = CullMode::Off},
                               .mainTexture = State().fontTexture,
                               .scissor = PixelRect{box.x, pass.viewport.height - box.w, std::max(0, box.z - box.x),
                                                    std::max(0, box.w - box.y)}};
        pass.batches.push_back({state, firstIndex + command.IdxOffset, command.ElemCount});
    }
}

}  // namespace

void FinishGuiFrame() {
    GuiState& state = State();
    state.changedInLatestPass = std::exchange(state.changed, false);
    if (!state.frameOpen) {
        return;
    }
    // An error may have cut a panel short.
    while (state.openPanels > 0) {
        Gui::EndPanel();
    }
    state.frameOpen = false;
    state.looseButtons = 0;
    ImGui::Render();

    RenderPass pass = RenderPass::Covering(nullptr);
    const ImDrawData& data = *ImGui::GetDrawData();
    for (const ImDrawList* list : std::span(data.CmdLists, data.CmdListsCount)) {
        AppendDrawList(pass, *list);
    }
    Renderer::Submit(std::move(pass));
}

void ShutDownGui() {
    if (State().fontTexture) {
        ImGui::DestroyContext();
    }
    State() = {};
}

void Gui::SetColor(Color color) {
    OpenFrame();
    ImGui::GetStyle().Colors[ImGuiCol_Text] = {color.r, color.g, color.b, color.a};
}

void Gui::Label(const Rect& rect, std::string_view text) {
    OpenFrame();
    DrawText({rect.x, rect.y}, text);
}

void Gui::Box(const Rect& rect, std::string_view text) {
    OpenFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.AddRectFilled({rect.x, rect.y}, {rect.MaxX(), rect.MaxY()}, ImGui::GetColorU32(ImGuiCol_WindowBg));
    list.AddRect({rect.x, rect.y}, {rect.MaxX(), rect.MaxY()}, ImGui::GetColorU32(ImGuiCol_Border));
    const float width = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    DrawText({rect.Center().x - width / 2.0f, rect.y}, text);
}

void Gui::Fill(const Rect& rect, Color color) {
    OpenFrame();
    ImGui::GetBackgroundDrawList()->AddRectFilled({rect.x, rect.y}, {rect.MaxX(), rect.MaxY()},
                                                  ToColor32(color).Packed());
}

bool Gui::Button(const Rect& rect, std::string_view text) {
    OpenFrame();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    BeginWindow(rect, "##button" + std::to_string(State().looseButtons++), ImGuiWindowFlags_NoDecoration);
    const bool clicked = ImGui::Button(std::string(text).c_str(), {rect.width, rect.height});
    ImGui::End();
    ImGui::PopStyleVar(2);
    return NoteChange(clicked);
}

float Gui::Slider(const Rect& rect, float value, float minimum, float maximum) {
    OpenFrame();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    BeginWindow(rect, "##slider" + std::to_string(State().looseButtons++), ImGuiWindowFlags_NoDecoration);
    ImGui::SetNextItemWidth(rect.width);
    NoteChange(ImGui::SliderFloat("##value", &value, minimum, maximum));
    ImGui::End();
    ImGui::PopStyleVar(2);
    return value;
}

void Gui::BeginPanel(const Rect& rect, std::string_view title) {
    OpenFrame();
    BeginWindow(rect, std::string(title) + "##panel", ImGuiWindowFlags_None);
    ++State().openPanels;
}

void Gui::EndPanel() {
    if (State().openPanels > 0) {
        --State().openPanels;
        ImGui::End();
    }
}

void Gui::Label(std::string_view text) {
    OpenFrame();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool Gui::Button(std::string_view text) {
    OpenFrame();
    return NoteChange(ImGui::Button(std::string(text).c_str()));
}

bool Gui::Toggle(std::string_view text, bool value) {
    OpenFrame();
    NoteChange(ImGui::Checkbox(std::string(text).c_str(), &value));
    return value;
}

float Gui::Slider(std::string_view text, float value, float minimum, float maximum) {
    OpenFrame();
    NoteChange(ImGui::SliderFloat(std::string(text).c_str(), &value, minimum, maximum));
    return value;
}

bool Gui::HasChanged() {
    return State().changedInLatestPass;
}

}  // namespace engine
