/*
 * Draws immediate-mode controls through ImGui and hands the result to the renderer as one pass.
 * The first control call of a frame opens the ImGui frame through OpenFrame; FinishGuiFrame closes
 * panels and scroll views still open, renders, and turns the draw lists into batches. One static
 * GuiState links the calls: its counters number controls by their order in the frame, so leaving
 * one out shifts the ids of those after it. Change flags and window rectangles gather during a
 * pass and are published when it finishes, so HasChanged and IsPointerOverPanel answer for the
 * latest finished pass.
 */
#include "engine/gui/gui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/screen.h"
#include "engine/app/time.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/gui/gui_frame.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Windows stand where the caller's rectangle puts them in each frame, so ImGui must neither let
// the user move them nor remember a place for them.
constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

// Lives across frames. FinishGuiFrame resets the per-frame counters, while reportedScroll and
// focusedTextField must survive, since they are compared with the next frame's calls.
struct GuiState {
    TextureHandle fontTexture;  ///< Exists as long as ImGui's context does.
    bool frameOpen = false;
    int openPanels = 0;
    // Numbers more than buttons: loose sliders, scroll rows, styled row buttons and selection
    // entries draw from it too, so their ids stay distinct within a frame.
    int looseButtons = 0;
    // Gathers during the running pass; FinishGuiFrame moves it to changedInLatestPass and clears
    // it.
    bool changed = false;
    bool changedInLatestPass = false;
    // Scroll views are told apart by their order in the frame.
    int openScrollViews = 0;
    int scrollViewsThisFrame = 0;
    // Indexed by a view's order in the frame; holds the position that BeginScrollView last
    // returned for it.
    std::vector<Vec2> reportedScroll;
    // Text fields likewise; -1 when none has the focus.
    int textFieldsThisFrame = 0;
    int focusedTextField = -1;
    // Where the windows of this pass and of the latest one stand.
    std::vector<Rect> panels;
    std::vector<Rect> latestPanels;
};

// The height of ImGui's built-in font, the only one used here; StyleScope divides by it to turn a
// pixel size into a scale.
constexpr float kPanelFontSize = 13.0f;

GuiState& State() {
    static GuiState state;
    return state;
}

// Runs once, from the first OpenFrame. A set fontTexture is also the sign that the context exists,
// which OpenFrame and ShutDownGui test.
void CreateContext() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its settings file.
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // This also builds the font atlas, which has to exist before NewFrame. The pixels stay ImGui's
    // own, so they are not freed here.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    State().fontTexture = Texture::Create(width, height, TextureFormat::Alpha8);
    State().fontTexture->LoadRawData({pixels, static_cast<std::size_t>(width) * height});
}

/// The first finger stands in for the mouse.
void FeedPointer(ImGuiIO& io) {
    const std::span<const Touch> touches = Input::GetTouches();
    const Vec2 position = touches.empty() ? Input::GetMousePosition() : touches.front().position;
    // Input counts y from the bottom and ImGui from the top: on a screen 720 high, y = 700 becomes
    // 20. DisplaySize must therefore be set before this runs.
    io.MousePos = {position.x, io.DisplaySize.y - position.y};
    // A finger in its Ended phase still gives the position but counts as released, so ImGui sees
    // the release over the control and registers the click.
    io.MouseDown[0] =
        touches.empty() ? Input::IsMouseHeld(MouseButton::Left) : touches.front().phase != TouchPhase::Ended;
    io.MouseWheel = Input::GetMouseWheel();
}

void OpenFrame() {
    // The flag is set before anything else because SetColor below calls OpenFrame again; that
    // inner call returns here instead of recursing.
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
    // NewFrame reads the size, time step and pointer from io, so they are filled in first.
    ImGui::NewFrame();
    // SetColor writes straight into the style, which outlives the frame; this keeps one frame's
    // colour from reaching the next.
    Gui::SetColor(kWhite);
}

// Hands its argument back so that callers can record and return a result in one step. Once set,
// the flag stays set until FinishGuiFrame, whatever later controls report.
bool NoteChange(bool changed) {
    State().changed = State().changed || changed;
    return changed;
}

// Each window's rectangle is noted here for IsPointerOverPanel. The title is also the window's
// identity to ImGui, which hides the part from ## on.
void BeginWindow(const Rect& rect, const std::string& title, ImGuiWindowFlags flags) {
    State().panels.push_back(rect);
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    ImGui::Begin(title.c_str(), nullptr, kFixedWindow | flags);
}

// The background list lies behind every window and does not clip to the caller's rectangle. The
// end pointer is passed because a string_view need not end in a null.
void DrawText(Vec2 corner, std::string_view text) {
    ImGui::GetBackgroundDrawList()->AddText({corner.x, corner.y}, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                            text.data() + text.size());
}

// Adds one ImGui list to the pass. Several lists share the pass's arrays, so indices are shifted
// by the vertices, and batch offsets by the indices, that were there before. A command's VtxOffset
// is not read: ImGui leaves it at 0 unless the backend announces support for it, which
// CreateContext does not.
void AppendDrawList(RenderPass& pass, const ImDrawList& list) {
    const Vec2 screen(pass.viewport.width, pass.viewport.height);
    const auto firstVertex = static_cast<std::uint32_t>(pass.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(pass.indices.size());
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        // Flips y and maps pixels to -1..1. On an 800 x 600 viewport the top left (0, 0) becomes
        // (0, 600), then (0, 1) after the division, then (-1, 1).
        const Vec2 clip = Vec2(vertex.pos.x, screen.y - vertex.pos.y) / screen * 2.0f - 1.0f;
        pass.vertices.push_back(
            {Vec4(clip, 0.0f, 1.0f), {vertex.uv.x, vertex.uv.y}, {}, ToColor(Color32::FromPacked(vertex.col))});
    }
    for (const ImDrawIdx index : list.IdxBuffer) {
        pass.indices.push_back(firstVertex + index);
    }
    for (const ImDrawCmd& command : list.CmdBuffer) {
        const glm::ivec4 box(command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w);
        // ImGui's solid fills sample a white texel of the font atlas, so text and shapes can share
        // this one texture and program. Depth is off because the order of the lists decides what
        // covers what.
        const BatchState state{.program = {.textured = true},
                               .state = {.depthTest = DepthTest::Disabled, .cull = CullMode::Off},
                               .mainTexture = State().fontTexture,
                               .scissor = PixelRect{box.x, pass.viewport.height - box.w, std::max(0, box.z - box.x),
                                                    std::max(0, box.w - box.y)}};
        pass.batches.push_back({state, firstIndex + command.IdxOffset, command.ElemCount});
    }
}

ImVec4 ToImVec(Color color) {
    return {color.r, color.g, color.b, color.a};
}

/// The style's colours, size and alignment for the control drawn next in `rect` (screen or view pixels).
class StyleScope {
public:
    // The font scale belongs to the current window, so a scope must begin after that window's
    // Begin and end before its End. 26 pixels give a scale of 26 / 13 = 2.
    StyleScope(const GuiStyle& style, bool hovered) {
        ImGui::PushStyleColor(ImGuiCol_Text, ToImVec(hovered ? style.hoverText : style.text));
        ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(style.alignLeft ? 0.0f : 0.5f, 0.5f));
        ImGui::SetWindowFontScale(style.fontSize / kPanelFontSize);
    }
    ~StyleScope() {
        // The scale goes back to 1 and not to an earlier value, so scopes in the same window
        // should not be nested.
        ImGui::SetWindowFontScale(1.0f);
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;
};

/// Paints the style's background behind the panel row that comes next, one line high.
void PaintRowBackground(const GuiStyle& style) {
    if (style.background.a <= 0.0f) {
        return;
    }
    // Rows are painted in call order, so this must come before the row's text to lie behind it.
    // The cursor is only read, not moved, and the row then lands on the rectangle.
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const float height = style.fontSize + ImGui::GetStyle().ItemSpacing.y;
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImGui::GetWindowDrawList()->AddRectFilled(corner, {corner.x + width, corner.y + height},
                                              ToColor32(style.background).Packed());
}

/// Inside a scroll view a button is placed in the view's area; elsewhere it has a window of its own.
bool PlacedButton(const Rect& rect, std::string_view text, const GuiStyle* style) {
    GuiState& state = State();
    // Taken inside scroll views as well, so the numbering does not depend on where a button
    // stands.
    const int id = state.looseButtons++;
    const bool inView = state.openScrollViews > 0;
    if (!inView) {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
        // ImGui's default minimum window size would enlarge the window of a small button.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
        BeginWindow(rect, "##button" + std::to_string(id), ImGuiWindowFlags_NoDecoration);
    } else {
        // These are coordinates within the view's content, so the button scrolls along. No
        // rectangle is noted for it, as the view's own window is already in the list.
        ImGui::SetCursorPos({rect.x, rect.y});
    }
    ImGui::PushID(id);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    // Tested by hand before the button exists, because the text colour has to be pushed before
    // drawing. IsWindowHovered rules out a pointer that is over another window covering this one.
    const bool hovered =
        ImGui::IsMouseHoveringRect(corner, {corner.x + rect.width, corner.y + rect.height}) && ImGui::IsWindowHovered();
    bool clicked = false;
    if (style != nullptr) {
        const StyleScope scope(*style, hovered);
        clicked = ImGui::Button(std::string(text).c_str(), {rect.width, rect.height});
    } else {
        clicked = ImGui::Button(std::string(text).c_str(), {rect.width, rect.height});
    }
    ImGui::PopID();
    if (!inView) {
        ImGui::End();
        ImGui::PopStyleVar(2);
    }
    return NoteChange(clicked);
}

/// The character that a key pressed in this frame types, or 0.
char TypedCharacter() {
    // At most one character comes back per frame, the first match in the order letters, digits,
    // period, minus. Shift changes letters and minus only.
    const bool shift = Input::IsKeyHeld(Key::LeftShift) || Input::IsKeyHeld(Key::RightShift);
    for (int key = static_cast<int>(Key::A); key <= static_cast<int>(Key::Z); ++key) {
        if (Input::IsKeyPressed(static_cast<Key>(key))) {
            // Relies on the letter keys being consecutive: with shift held, C gives 'A' + 2 = 'C'.
            return static_cast<char>((shift ? 'A' : 'a') + key - static_cast<int>(Key::A));
        }
    }
    for (int key = static_cast<int>(Key::Digit1); key <= static_cast<int>(Key::Digit0); ++key) {
        if (Input::IsKeyPressed(static_cast<Key>(key))) {
            // The digit keys run from 1 to 9 with 0 last, so 0 is picked out; Digit3 gives '1' + 2
            // = '3'.
            return key == static_cast<int>(Key::Digit0) ? '0'
                                                        : static_cast<char>('1' + key - static_cast<int>(Key::Digit1));
        }
    }
    if (Input::IsKeyPressed(Key::Period)) {
        return '.';
    }
    if (Input::IsKeyPressed(Key::Minus)) {
        return shift ? '_' : '-';
    }
    return 0;
}

}  // namespace

void FinishGuiFrame() {
    GuiState& state = State();
    // The flags and rectangles are published before the early return, so a pass that drew no
    // controls leaves no stale change or panel behind.
    state.changedInLatestPass = std::exchange(state.changed, false);
    state.latestPanels.swap(state.panels);
    state.panels.clear();
    if (!state.frameOpen) {
        return;
    }
    // An error may have cut a panel short.
    while (state.openPanels > 0) {
        Gui::EndPanel();
    }
    // Panels and scroll views both close with a plain ImGui::End, so it does not matter that these
    // loops ignore how they were nested.
    while (state.openScrollViews > 0) {
        Gui::EndScrollView();
    }
    state.frameOpen = false;
    state.looseButtons = 0;
    state.scrollViewsThisFrame = 0;
    state.textFieldsThisFrame = 0;
    // GetDrawData is valid only after Render, and until the next NewFrame.
    ImGui::Render();

    RenderPass pass = RenderPass::Covering(nullptr);
    const ImDrawData& data = *ImGui::GetDrawData();
    for (const ImDrawList* list : std::span(data.CmdLists, data.CmdListsCount)) {
        AppendDrawList(pass, *list);
    }
    Renderer::Submit(std::move(pass));
}

// Resetting the state also clears fontTexture, so a later control call would build a new context.
void ShutDownGui() {
    if (State().fontTexture) {
        ImGui::DestroyContext();
    }
    State() = {};
}

// Holds for the controls that follow in this frame; OpenFrame returns to white in the next.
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
    // Centres the title along the top edge: in a box from x = 100 to 300, a text 60 wide starts at
    // 200 - 30 = 170.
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
    return PlacedButton(rect, text, nullptr);
}

float Gui::Slider(const Rect& rect, float value, float minimum, float maximum) {
    OpenFrame();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    // The number in the window name keeps loose sliders apart, so the inner "##value" can be the
    // same for all.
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

// A call without an open panel does nothing, which keeps ImGui's window stack balanced.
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

// The text is the button's id here, so buttons in the same panel need different texts; the styled
// overload adds a number instead.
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

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    OpenFrame();
    // The last argument turns off clipping to the current window, since this text is drawn outside
    // any window.
    const bool hovered = ImGui::IsMouseHoveringRect({rect.x, rect.y}, {rect.MaxX(), rect.MaxY()}, false);
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(style.fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    const float x = style.alignLeft ? rect.x : rect.Center().x - size.x / 2.0f;
    const float y = rect.Center().y - size.y / 2.0f;
    const Color color = hovered ? style.hoverText : style.text;
    ImGui::GetBackgroundDrawList()->AddText(font, style.fontSize, {x, y}, ToColor32(color).Packed(), text.data(),
                                            text.data() + text.size());
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    OpenFrame();
    return PlacedButton(rect, text, &style);
}

void Gui::Label(std::string_view text, const GuiStyle& style) {
    OpenFrame();
    PaintRowBackground(style);
    const StyleScope scope(style, false);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool Gui::Button(std::string_view text, const GuiStyle& style) {
    OpenFrame();
    ImGui::PushID(State().looseButtons++);
    const StyleScope scope(style, false);
    const bool clicked = ImGui::Button(std::string(text).c_str());
    ImGui::PopID();
    return NoteChange(clicked);
}

// Returns the position to pass in again next frame. If 40 was reported and the user has scrolled
// to 60, the caller still passes 40, which matches, and gets 60. Passing 0 instead differs from 40
// and moves the view to 0.
Vec2 Gui::BeginScrollView(const Rect& rect, Vec2 scroll, Vec2 contentSize) {
    OpenFrame();
    GuiState& state = State();
    const auto index = static_cast<std::size_t>(state.scrollViewsThisFrame++);
    if (state.reportedScroll.size() <= index) {
        // No ordinary scroll position is negative, so a view's first call differs from this and
        // its position is applied.
        state.reportedScroll.resize(index + 1, Vec2(-1.0f));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
    ImGui::SetNextWindowContentSize({contentSize.x, contentSize.y});
    BeginWindow(rect, "##scroll" + std::to_string(index),
                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysVerticalScrollbar);
    // The padding is needed only while Begin sets up the window, so controls inside see the usual
    // style.
    ImGui::PopStyleVar();
    ++state.openScrollViews;
    // The caller's position is taken when it is not the one reported last, for then the caller moved the view.
    Vec2 shown(ImGui::GetScrollX(), ImGui::GetScrollY());
    if (scroll != state.reportedScroll[index]) {
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
        // ImGui applies a new scroll position at the window's next Begin, so reading it back now
        // would still give the old one.
        shown = scroll;
    }
    state.reportedScroll[index] = shown;
    return shown;
}

void Gui::EndScrollView() {
    if (State().openScrollViews > 0) {
        --State().openScrollViews;
        ImGui::End();
    }
}

// Must be paired with EndScrollRows: unlike panels, these rows are not counted, so FinishGuiFrame
// does not close them.
void Gui::BeginScrollRows(float height, bool toTop) {
    OpenFrame();
    ImGui::PushID(State().looseButtons++);
    ImGui::BeginChild("##rows", {0.0f, height}, true, ImGuiWindowFlags_AlwaysVerticalScrollbar);
    if (toTop) {
        ImGui::SetScrollY(0.0f);
    }
}

void Gui::EndScrollRows() {
    ImGui::EndChild();
    // The id was pushed on the parent window's stack, so the child has to end first.
    ImGui::PopID();
}

void Gui::SameLine() {
    OpenFrame();
    ImGui::SameLine();
}

void Gui::Space(float pixels) {
    OpenFrame();
    ImGui::Dummy({0.0f, pixels});
}

// Returns the entry clicked in this frame, or -1, and not the current selection. A click on the
// entry already selected counts as a change too.
int Gui::SelectionGrid(int selected, std::span<const std::string> entries, const GuiStyle& style, bool enabled) {
    OpenFrame();
    int chosen = -1;
    const StyleScope scope(style, false);
    for (int i = 0; i < std::ssize(entries); ++i) {
        // A number for each entry lets entries with equal texts be told apart.
        ImGui::PushID(State().looseButtons++);
        const ImGuiSelectableFlags flags = enabled ? ImGuiSelectableFlags_None : ImGuiSelectableFlags_Disabled;
        PaintRowBackground(style);
        if (ImGui::Selectable(entries[static_cast<std::size_t>(i)].c_str(), i == selected, flags)) {
            chosen = i;
            NoteChange(true);
        }
        ImGui::PopID();
    }
    return chosen;
}

// A button acts as the field, and keys come from Input. ImGui derives the button's id partly from
// its text, which typing alters, so the focus is kept by field order. It was read before the click
// is handled, so a newly clicked field takes keys from the next frame on.
bool Gui::TextField(std::string& text, int maxLength) {
    OpenFrame();
    GuiState& state = State();
    const int id = state.textFieldsThisFrame++;
    const bool focused = state.focusedTextField == id;
    // Negative ids, -1 for the first field and -2 for the second, stay apart from the counter ids,
    // which start at 0.
    ImGui::PushID(-1 - id);
    const std::string shown = focused ? text + "_" : text;
    if (ImGui::Button(shown.empty() ? " " : shown.c_str(), {ImGui::GetContentRegionAvail().x, 0.0f})) {
        state.focusedTextField = id;
    } else if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !ImGui::IsItemHovered()) {
        // Only the focused field may clear the focus; the others leave it as it is.
        state.focusedTextField = focused ? -1 : state.focusedTextField;
    }
    ImGui::PopID();
    if (!focused) {
        return false;
    }
    bool changed = false;
    // Deleting comes before the length test, so both keys in one frame can replace the last
    // character of a full text. Length counts bytes.
    if (Input::IsKeyPressed(Key::Backspace) && !text.empty()) {
        text.pop_back();
        changed = true;
    }
    if (const char typed = TypedCharacter(); typed != 0 && std::ssize(text) < maxLength) {
        text.push_back(typed);
        changed = true;
    }
    return NoteChange(changed);
}

// Uses the latest finished pass, since the current one may not have placed its windows yet. Any
// finger over a window is enough.
bool Gui::IsPointerOverPanel() {
    const auto over = [](Vec2 position) {
        const Vec2 fromTop(position.x, static_cast<float>(Screen::GetHeight()) - position.y);
        return std::ranges::any_of(State().latestPanels, [&](const Rect& rect) { return rect.Contains(fromTop); });
    };
    const std::span<const Touch> touches = Input::GetTouches();
    if (!touches.empty()) {
        return std::ranges::any_of(touches, [&](const Touch& touch) { return over(touch.position); });
    }
    // Mere hovering gives false. The frame of the release still counts, so the end of a click on a
    // panel is also taken as the panel's.
    const bool clicking = Input::IsMouseHeld(MouseButton::Left) || Input::IsMouseReleased(MouseButton::Left);
    return clicking && over(Input::GetMousePosition());
}

bool Gui::HasChanged() {
    return State().changedInLatestPass;
}

}  // namespace engine
