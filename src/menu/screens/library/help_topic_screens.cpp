/*
 * Shows a paged list of library topics and the viewer that displays one of them page by page. The
 * list starts from HelpTextTable::GetLastList and keeps the unlocked topics; a decision stores the
 * topic with SetCurrentIndex, and the viewer reads it back when it opens. The viewer then marks it
 * as seen and steps through text keys that follow on from the entry's first key. Page numbers are
 * zero-based in the code and one-based on the screen, and ShowLibraryPageCount gives both screens
 * the same total and colours.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/library/library_screens.h"
#include "render/screen_manager.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kLibraryCaption = 9;
constexpr auto kViewer = static_cast<ScreenId>(41);

constexpr std::string_view kPageLabel = "msg_system_none_Page_center";
constexpr std::string_view kPageCountLabel = "msg_system_none_PageCount_center";
constexpr std::string_view kGroupLabel = "msg_helpGroup_none_Group_center";
constexpr std::string_view kPlaceLabel = "msg_place_none_Place";
constexpr std::string_view kPicture = "pic_none_TopicPicture";
constexpr float kPlaceLabelEnglishX = -236.2f;

/// The picture for each chapter of the story, 0 standing for the topics outside the story; 0 or less for none.
constexpr std::array<int, 18> kChapterPictures{1, 2};

// Rows count from 0 in the code and from 1 in the layout, so row 0 is "Topic1".
std::string TopicRowName(int row) {
    return fmt::format("msg_helpTitle_none_Topic{}", row + 1);
}

std::string TopicMarkerName(int row) {
    return fmt::format("pic_new_mark_{}", row + 1);
}

/// The viewer's own children.
constexpr std::string_view kBodyName = "HelpBody";
constexpr engine::Rect kBodyRect{0, 0, 605.6657f, 27.9538f};
constexpr float kBodyY = 96.9065f;
constexpr float kPageRowDrop = 62.0915f;
constexpr int kLineSpacing = 8;
constexpr std::string_view kTitleLabel = "msg_helpTitle_none_Title_center";
constexpr std::string_view kViewerSeparator = "msg_system_none_PageSlash_center";
constexpr std::array<std::string_view, 5> kPageRow{MenuScreen::kPrevPageButton, MenuScreen::kNextPageButton, kPageLabel,
                                                   kViewerSeparator, kPageCountLabel};

/// The page numbers are drawn in the library's pale blue.
constexpr int kPageRed = 93;
constexpr int kPageGreen = 227;
constexpr int kPageBlue = 247;

}  // namespace

// Takes a number of pages, not the index of the last one, so callers pass _lastPage + 1. A label
// that the screen lacks is passed over.
void ShowLibraryPageCount(const MenuScreen& screen, int pageCount) {
    for (const std::string_view name : {kPageLabel, kPageCountLabel}) {
        if (const auto label = screen.FindChild<UiLabel>(name)) {
            label->SetColor(kPageRed, kPageGreen, kPageBlue);
        }
    }
    if (const auto count = screen.FindChild<UiLabel>(kPageCountLabel)) {
        count->SetText(fmt::format("{}", pageCount));
    }
    if (const auto slash = screen.FindChild<UiLabel>(kViewerSeparator)) {
        slash->SetText("/");
        slash->SetColor(kPageRed, kPageGreen, kPageBlue);
    }
}

HelpTopicListScreen::HelpTopicListScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    const ProgressRecord& progress = GameMain::Progress();
    for (const int topic : HelpTextTable::GetLastList()) {
        // The index is checked before it reaches _libraryUnlocked, since the last list may hold a
        // number outside that range.
        if (ProgressRecord::IsLibraryIndexValid(topic) && progress._libraryUnlocked[topic]) {
            _topics.push_back(topic);
        }
    }
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(TopicRowName(row));
    }
    // Rounds up to whole pages and counts from 0: if a page had 10 rows, 10 topics would end on
    // page 0 and 11 on page 1. An empty list still has page 0.
    _lastPage = _topics.empty() ? 0 : (static_cast<int>(_topics.size()) - 1) / kRows;
}

void HelpTopicListScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kLibraryCaption, 2);
    ShowLibraryPageCount(*this, _lastPage + 1);
    // The first selection also fills the rows, so nothing else has to call ShowPage here.
    Select(true);
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        SetChildLocalX(kPlaceLabel, kPlaceLabelEnglishX);
    }
    SetCommandButtons(1, 4, 3, true);
}

// Brings the screen into line with _cursor and _page. _index has to be worked out before
// ShowDetails, which reads it. The rows are refilled on request, as a move within a page changes
// nothing but the highlight and the details.
void HelpTopicListScreen::Select(bool refreshPage) {
    SetItemByName(_touchNames.at(_cursor), true, true);
    _index = _cursor + kRows * _page;
    ShowDetails();
    if (refreshPage) {
        ShowPage();
    }
}

void HelpTopicListScreen::ShowDetails() {
    const auto picture = FindChild<UiSprite>(kPicture);
    // With no topic under the cursor, the picture and both labels are hidden so that those of an
    // earlier topic do not linger.
    if (_topics.empty() || _index >= static_cast<int>(_topics.size())) {
        if (picture) {
            picture->SetVisible(false);
        }
        for (const std::string_view name : {kGroupLabel, kPlaceLabel}) {
            if (const auto label = FindChildWidget(name)) {
                label->SetVisible(false);
            }
        }
        return;
    }
    const std::optional<HelpEntry> entry = HelpTextTable::FindEntry(_topics.at(_index));
    // A topic without an entry counts as group 0, which hides the group label but still has a
    // picture.
    const int group = entry ? entry->subcategory : 0;
    if (const auto label = FindChild<UiLabel>(kGroupLabel)) {
        label->SetVisible(group != 0);
        if (group != 0) {
            label->SetMessageId(group);
        }
    }
    // A group past the end of the table falls back to 0, the topics outside the story. Group 1
    // therefore shows "menu/topic_02.png" and group 20 shows "menu/topic_01.png", while groups 2
    // to 17 have the value 0 and hide the picture.
    const int chapter = group < static_cast<int>(kChapterPictures.size()) ? group : 0;
    const int number = kChapterPictures.at(chapter);
    if (picture) {
        picture->SetVisible(number > 0);
        if (number > 0) {
            picture->SetTextureFromCache(fmt::format("menu/topic_{:02}.png", number), false);
        }
    }
    if (const auto label = FindChild<UiLabel>(kPlaceLabel)) {
        const int place = entry ? entry->detail : 0;
        label->SetVisible(place != 0);
        label->SetMessageId(place);
    }
}

void HelpTopicListScreen::ShowPage() {
    if (const auto page = FindChild<UiLabel>(kPageLabel)) {
        page->SetText(fmt::format("{}", _page + 1));
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (int row = 0; row < kRows; ++row) {
        const int place = kRows * _page + row;
        const bool used = place < static_cast<int>(_topics.size());
        const auto label = FindChild<UiLabel>(TopicRowName(row));
        if (label) {
            label->SetVisible(used);
            // An empty row loses its touch area along with its text, so that it does not respond
            // to a touch.
            label->SetTouchAreaEnabled(used);
            if (used) {
                label->SetMessageId(_topics.at(place));
            }
        }
        if (const auto marker = FindChildWidget(TopicMarkerName(row))) {
            // `used` is tested first, which keeps the lookup in _topics within bounds on a partly
            // filled last page.
            marker->SetVisible(used && progress._libraryNew[_topics.at(place)]);
        }
    }
}

void HelpTopicListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // SelectByName decides between opening the topic and merely selecting it. It is
                // given the cursor but not the page, so the rows need no refill.
                if (SelectByName(_cursor, _touchNames, name)) {
                    Decide();
                } else {
                    Select(false);
                }
            },
    });
}

void HelpTopicListScreen::Move(int code) {
    const int oldPage = _page;
    // The helper changes _cursor and _page in place, so the old page is saved beforehand to tell
    // whether the rows must be refilled.
    if (MovePagedGridCursor(_cursor, _page, code, kRows, static_cast<int>(_topics.size()), 1,
                            paged_cursor_flags::kFreePages)) {
        PlaySe17();
        Select(_page != oldPage);
    }
}

// Without a topic under the cursor it plays a different sound and stays on the list. Otherwise the
// topic is stored before the viewer is requested, as the request itself does not carry it.
void HelpTopicListScreen::Decide() {
    if (_topics.empty() || _index >= static_cast<int>(_topics.size())) {
        PlaySe2();
        return;
    }
    PlaySe17();
    HelpTextTable::SetCurrentIndex(_topics.at(_index));
    RequestScreen(kViewer, false);
}

HelpViewerScreen::HelpViewerScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
}

// Returns a reference, so the empty text for the time before OnOpen has to be a static that
// outlives the call.
const std::string& HelpViewerScreen::GetBodyText() const {
    static const std::string kNone;
    return _body ? _body->GetText() : kNone;
}

void HelpViewerScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kLibraryCaption, 2);
    _topic = HelpTextTable::GetCurrentIndex();
    GameMain::Progress().MarkLibraryEntrySeen(_topic);
    // The body has to exist before ShowPage runs, because that method uses _body without testing
    // it.
    _body = std::make_shared<UiLabel>(std::string(kBodyName), "", kBodyRect);
    _body->SetPosition(0, kBodyY);
    GetRoot()->AddChild(_body);
    for (const std::string_view name : kPageRow) {
        MoveChildLocalY(name, -kPageRowDrop);
    }
    _page = 0;
    const std::optional<HelpEntry> entry = HelpTextTable::FindEntry(_topic);
    // A first key of 0 marks a topic without text, which ShowPage turns into an empty page.
    _firstKey = entry ? entry->firstKey : 0;
    // An entry with a page count of 0 still gets one page, so the counter reads 1 and not 0.
    _lastPage = entry ? std::max(entry->pageCount - 1, 0) : 0;
    ShowLibraryPageCount(*this, _lastPage + 1);
    ShowPage();
    if (const auto title = FindChild<UiLabel>(kTitleLabel)) {
        title->SetMessageId(_topic);
    }
    ScreenManager::LineSpacing = kLineSpacing;
    SetCommandButtons(1, 0, 3, true);
}

// Pages have consecutive keys, so a topic whose first key is 200 reads key 202 on its third page.
void HelpViewerScreen::ShowPage() {
    if (const auto page = FindChild<UiLabel>(kPageLabel)) {
        page->SetText(fmt::format("{}", _page + 1));
    }
    // A topic without text shows an empty page rather than asking for a key that no page has.
    const bool hasText = _firstKey >= 1 && _page <= _lastPage;
    _body->SetText(hasText ? HelpTextTable::GetText(_firstKey + _page) : std::string());
    // A line that runs wider than the page, as one naming the hero may, breaks within the page's frame.
    _body->WrapToWidth();
}

void HelpViewerScreen::OnUpdate() {
    HandleListCommands({.other = [this](int code) { TurnPage(code); }});
}

// Treats the topic as a grid with one row to a page, so the paging rules of the lists apply here
// too. The cursor is a throwaway with no meaning in the viewer, and a changed _page, not the
// helper's result, decides whether to redraw.
void HelpViewerScreen::TurnPage(int code) {
    const int pages = _lastPage + 1;
    int cursor = 0;
    const int oldPage = _page;
    MovePagedGridCursor(cursor, _page, code, 1, pages, 1, paged_cursor_flags::kStayVertically);
    if (_page != oldPage) {
        PlaySe17();
        ShowPage();
    }
}

}  // namespace ember
