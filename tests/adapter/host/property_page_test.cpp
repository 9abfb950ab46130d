// Ambrel's property page in a frame played by the test, through the built
// DLL with Corvane beside it: page size and state answers, where the panel
// strip and Corvane's editor go, the three click zones with their menus and
// the rename dialog, the file actions through the file dialogs, "BankPath",
// and what Deactivate and release leave behind.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/adapter/host/modal_driver.h"
#include "tests/adapter/host/page_frame.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/message_box_catcher.h"
#include "tests/support/dshow/test_process.h"

namespace {

using page_test::ControlText;
using page_test::ModalDriver;
using page_test::PageFrame;
using page_test::PlaceOf;
using page_test::TypeAndConfirm;

// The "BankPath" value under this key holds the folder of the last file dialog.
constexpr char kBankPathKey[] = "Software\\Zandrel\\Ostrander";
// The control id of the name box in the rename dialog.
constexpr int kNameEdit = 1002;
// AnswerMenu numbers these items from 1: 1 loads a preset, 2 saves one, 3 loads a bank and 4 saves
// one.
const std::vector<std::string> kPresetMenu{"Load Preset...", "Save Preset...", "Load Bank...", "Save Bank..."};

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TitleOf(HWND window) {
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

void ExpectPlace(HWND window, int left, int top, int width, int height) {
    const RECT place = PlaceOf(window);
    EXPECT_EQ(place.left, left);
    EXPECT_EQ(place.top, top);
    EXPECT_EQ(place.right - place.left, width);
    EXPECT_EQ(place.bottom - place.top, height);
}

// GetClassInfoA succeeds only while a class of that name is registered for the module.
bool ClassRegistered(HMODULE module, const char* name) {
    WNDCLASSA info{};
    return GetClassInfoA(module, name, &info) != 0;
}

void PumpMessages() {
    // Dispatches everything queued for this thread, so messages left by destroyed windows are
    // handled before the library goes away.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class PropertyPageTest : public testing::Test {
protected:
    // The watchdog is armed once for the whole suite, with 120.
    static void SetUpTestSuite() { dshowtest::ArmWatchdog(120); }
    void SetUp() override {
        // The page's COM objects are created in a single-threaded apartment, which must exist
        // before the frame.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(library_.Loaded());
        frame_ = std::make_unique<PageFrame>(library_);
        ASSERT_NE(frame_->Page(), nullptr);
    }
    void TearDown() override {
        // The frame releases the page before the library unloads, and COM is shut down last.
        frame_.reset();
        library_.Unload();
        CoUninitialize();
    }

    // The text the rename dialog starts with: the current program's name.
    std::string CurrentProgramName() {
        std::string name;
        // The queued answer reads the name box and confirms it unchanged. The click at 550 lies in
        // the rename zone, which runs from 535 to 573.
        driver_.AnswerDialog([&name](HWND dialog) {
            name = ControlText(dialog, kNameEdit);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        frame_->ClickPanel(550);
        return name;
    }

    dshowtest::AmbrelLibrary library_;
    std::unique_ptr<PageFrame> frame_;
    ModalDriver driver_;
};

TEST_F(PropertyPageTest, ReportsTheEntrysSizeTitleAndState) {
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    // The page is 863 by 110.
    ASSERT_EQ(frame_->Page()->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, L"Pellion Corvane");
    EXPECT_EQ(info.size.cx, 863);
    EXPECT_EQ(info.size.cy, 110);
    EXPECT_EQ(info.pszDocString, nullptr);
    EXPECT_EQ(info.pszHelpFile, nullptr);
    EXPECT_EQ(info.dwHelpContext, 0u);
    // The caller frees the title with CoTaskMemFree.
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(frame_->Page()->GetPageInfo(nullptr), E_POINTER);

    // The page reports itself dirty until Apply, and clean afterwards.
    EXPECT_EQ(frame_->Page()->IsPageDirty(), S_OK);
    EXPECT_EQ(frame_->Page()->Apply(), S_OK);
    EXPECT_EQ(frame_->Page()->IsPageDirty(), S_FALSE);
    EXPECT_EQ(frame_->Page()->Help(L""), E_NOTIMPL);
    EXPECT_EQ(frame_->Page()->TranslateAccelerator(nullptr), E_NOTIMPL);
}

TEST_F(PropertyPageTest, PutsThePanelStripAboveCorvanesEditor) {
    ASSERT_EQ(frame_->Activate(), S_OK);
    HWND panel = frame_->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TitleOf(panel), "panel");
    // The panel strip is 25 high at y 6. The editor frame starts at y 31, right below it, and is
    // 85 high, so the two together fill the page's 110.
    ExpectPlace(panel, 4, 6, 863, 25);

    HWND editorFrame = frame_->EditorFrame();
    ASSERT_NE(editorFrame, nullptr);
    EXPECT_EQ(TitleOf(editorFrame), "Pellion Corvane");
    ExpectPlace(editorFrame, 4, 31, 863, 85);
    HWND editorWindow = GetWindow(editorFrame, GW_CHILD);
    ASSERT_NE(editorWindow, nullptr);
    EXPECT_EQ(ClassOf(editorWindow), "TmpWindowClass");
    ExpectPlace(editorWindow, 0, 0, 863, 85);
    // Corvane opened its editor inside that window.
    EXPECT_NE(GetWindow(editorWindow, GW_CHILD), nullptr);

    // The strip paints the current program's name in black on its label.
    UpdateWindow(panel);
    HDC dc = GetDC(panel);
    int black = 0;
    // The scan covers x 375 to 509 and y 9 to 21 of the strip. Counting more than ten black pixels
    // shows that the name was drawn.
    for (int y = 9; y < 22; ++y)
        for (int x = 375; x < 510; ++x) black += GetPixel(dc, x, y) == RGB(0, 0, 0);
    ReleaseDC(panel, dc);
    EXPECT_GT(black, 10);
}

TEST_F(PropertyPageTest, DeactivateAndReleaseLeaveNoWindowClassOrObject) {
    ASSERT_EQ(frame_->Activate(), S_OK);
    ASSERT_NE(frame_->EditorFrame(), nullptr);
    EXPECT_TRUE(ClassRegistered(library_.Module(), "VSTPWindowClass"));

    ASSERT_EQ(frame_->Deactivate(), S_OK);
    // Deactivate destroys every window in the parent and unregisters both window classes.
    EXPECT_EQ(GetWindow(frame_->Parent(), GW_CHILD), nullptr);
    EXPECT_FALSE(ClassRegistered(library_.Module(), "VSTPWindowClass"));
    EXPECT_FALSE(ClassRegistered(library_.Module(), "TmpWindowClass"));
    // The library refuses to unload until the page object is released.
    EXPECT_EQ(library_.CanUnloadNow(), S_FALSE);
    frame_->Release();
    EXPECT_EQ(library_.CanUnloadNow(), S_OK);
}

TEST_F(PropertyPageTest, RefusesObjectsThatAreNotAnAmbrelFilter) {
    page_test::TestSite stranger;
    IUnknown* objects[] = {&stranger};
    // An object without the expected filter interface is refused, and a null array with a count of
    // 1 gives E_POINTER.
    EXPECT_EQ(frame_->Page()->SetObjects(1, objects), E_NOINTERFACE);
    EXPECT_EQ(frame_->Page()->SetObjects(1, nullptr), E_POINTER);
    // Detached, the page shows its strip only.
    EXPECT_EQ(frame_->Page()->SetObjects(0, nullptr), S_OK);
    ASSERT_EQ(frame_->Activate(), S_OK);
    EXPECT_NE(frame_->Panel(), nullptr);
    EXPECT_EQ(frame_->EditorFrame(), nullptr);
    // Without a filter, a click in the preset zone opens no menu.
    frame_->ClickPanel(320);
    EXPECT_TRUE(driver_.Menus().empty());
}

TEST_F(PropertyPageTest, ClickZonesOpenThePresetMenuProgramMenuAndRename) {
    ASSERT_EQ(frame_->Activate(), S_OK);
    enum Action { none, presetMenu, programMenu, rename };
    const struct {
        int x;
        Action action;
    } clicks[] = {{310, none}, {311, presetMenu},  {331, presetMenu},  {332, none},
                  {350, none}, {351, programMenu}, {514, programMenu}, {515, none},
                  {534, none}, {535, rename},      {573, rename},      {574, none}};
    for (const auto& click : clicks) {
        const std::size_t menus = driver_.Menus().size();
        const std::size_t dialogs = driver_.Dialogs().size();
        frame_->ClickPanel(click.x);
        SCOPED_TRACE("x = " + std::to_string(click.x));
        EXPECT_EQ(driver_.Menus().size(), menus + (click.action == presetMenu || click.action == programMenu));
        EXPECT_EQ(driver_.Dialogs().size(), dialogs + (click.action == rename));
        if (click.action == presetMenu) {
            EXPECT_EQ(driver_.Menus().back(), kPresetMenu);
        }
        if (click.action == programMenu) {
            // The program menu has one entry for each of the plug-in's 16 programs.
            EXPECT_EQ(driver_.Menus().back().size(), 16u);
        }
        if (click.action == rename) {
            EXPECT_EQ(driver_.Dialogs().back(), "Program name");
        }
    }
}

TEST_F(PropertyPageTest, ProgramMenuMakesTheChosenProgramCurrent) {
    ASSERT_EQ(frame_->Activate(), S_OK);
    // Choosing item 5 selects the fifth program, which the rename dialog then shows as the current
    // name.
    driver_.AnswerMenu(5);
    frame_->ClickPanel(400);
    ASSERT_EQ(driver_.Menus().size(), 1u);
    ASSERT_EQ(driver_.Menus()[0].size(), 16u);
    const std::string fifth = driver_.Menus()[0][4];
    EXPECT_FALSE(fifth.empty());
    EXPECT_NE(fifth, driver_.Menus()[0][0]);
    EXPECT_EQ(CurrentProgramName(), fifth);
}

TEST_F(PropertyPageTest, RenameTakesAtMost23CharactersAndIgnoresEscape) {
    ASSERT_EQ(frame_->Activate(), S_OK);
    driver_.AnswerDialog([](HWND dialog) {
        SetDlgItemTextA(dialog, kNameEdit, "A name far longer than twenty-three");
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        // The Cancel posted first is ignored, and OK then accepts the typed text.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    frame_->ClickPanel(560);
    // Only the first 23 characters are kept, so the name ends with the space after "than".
    EXPECT_EQ(CurrentProgramName(), "A name far longer than ");
    frame_->ClickPanel(400);  // the program menu shows the new name
    ASSERT_FALSE(driver_.Menus().empty());
    ASSERT_FALSE(driver_.Menus().back().empty());
    // The current program, the first one, heads the program menu.
    EXPECT_EQ(driver_.Menus().back()[0], "A name far longer than ");
}

class PageFilesTest : public PropertyPageTest {
protected:
    void SetUp() override {
        // ctest runs the cases side by side: one "BankPath" key for one case.
        WaitForSingleObject(registryLock_, 60000);
        PropertyPageTest::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The file dialogs make the chosen folder the current one, which
        // could then not be removed.
        SetCurrentDirectoryA(temp);
        // The process id keeps each process's folder apart. The folder is emptied first in case an
        // earlier run left it behind.
        folder_ = std::string(temp) + "ambrel-page-files-" + std::to_string(GetCurrentProcessId());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The key is deleted and then recreated empty, so each case starts with no "BankPath"
        // value.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBankPathKey);
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kBankPathKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegCloseKey(key);
        ASSERT_EQ(frame_->Activate(), S_OK);
    }
    void TearDown() override {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBankPathKey);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        SetCurrentDirectoryA(temp);
        std::filesystem::remove_all(folder_);
        PropertyPageTest::TearDown();
        ReleaseMutex(registryLock_);
        CloseHandle(registryLock_);
    }

    // Runs preset menu item `item` and chooses `name` (in the folder) in
    // the file dialog that follows; answers the dialog's title.
    std::string RunFileAction(int item, const std::string& name) {
        const std::size_t dialogs = driver_.Dialogs().size();
        driver_.AnswerMenu(item);
        driver_.AnswerDialog([path = folder_ + "\\" + name](HWND dialog) {
            // The file name box of either dialog layout.
            SetDlgItemTextA(dialog, 0x47c, path.c_str());
            SetDlgItemTextA(dialog, 0x480, path.c_str());
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        frame_->ClickPanel(320);
        // Returns the title of the first dialog this action opened, or an empty string if none
        // opened.
        return driver_.Dialogs().size() > dialogs ? driver_.Dialogs()[dialogs] : "";
    }

    std::uintmax_t SizeOf(const std::string& name) const {
        std::error_code error;
        const auto size = std::filesystem::file_size(folder_ + "\\" + name, error);
        // A missing file reads as size 0.
        return error ? 0 : size;
    }

    static std::string BankPath() {
        char value[300] = {};
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, kBankPathKey, "BankPath", RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return "<none>";
        return value;
    }

    // The named mutex is shared by all test processes. It is created unowned, taken in SetUp and
    // released in TearDown.
    HANDLE registryLock_ = CreateMutexA(nullptr, FALSE, "AmbrelPageTestBankPath");
    std::string folder_;
};

TEST_F(PageFilesTest, SavedNamesGetTheirExtensionOnce) {
    EXPECT_EQ(RunFileAction(2, "first"), "Save settings as...");
    // "first" gets ".fxp" appended, and the saved preset is 128 bytes.
    EXPECT_EQ(SizeOf("first.fxp"), 128u);
    EXPECT_EQ(RunFileAction(2, "first.FXP"), "Save settings as...");
    // "first.FXP" already has the extension in another letter case, so no second extension is
    // added.
    EXPECT_EQ(SizeOf("first.FXP.fxp"), 0u);
    EXPECT_EQ(RunFileAction(4, "all"), "Save settings as...");
    // The saved bank is 2204 bytes. Saving also remembers the folder.
    EXPECT_EQ(SizeOf("all.fxb"), 2204u);
    EXPECT_EQ(BankPath(), folder_);
}

TEST_F(PageFilesTest, LoadingPresetsAndBanksRestoresProgramsAndRemembersTheFolder) {
    const std::string original = CurrentProgramName();
    ASSERT_EQ(RunFileAction(2, "one"), "Save settings as...");
    ASSERT_EQ(RunFileAction(4, "all"), "Save settings as...");
    // The value is removed, so only the loads below can store it again.
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kBankPathKey, "BankPath");
    const struct {
        int item;
        const char* file;
        const char* title;
    } loads[] = {{1, "one.fxp", "Load VST Preset..."}, {3, "all.fxb", "Load VST Bank..."}};
    for (const auto& load : loads) {
        // The current program is renamed first, so the load can be seen restoring the saved name.
        driver_.AnswerDialog([](HWND dialog) { TypeAndConfirm(dialog, kNameEdit, "Changed"); });
        frame_->ClickPanel(560);
        ASSERT_EQ(CurrentProgramName(), "Changed");
        EXPECT_EQ(RunFileAction(load.item, load.file), load.title);
        EXPECT_EQ(CurrentProgramName(), original) << load.file;
    }
    EXPECT_EQ(BankPath(), folder_);
}

TEST_F(PageFilesTest, FileDialogsStartInTheRememberedFolder) {
    const std::string other = folder_ + "\\other";
    std::filesystem::create_directories(other);
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, kBankPathKey, "BankPath", REG_SZ, other.c_str(),
                    static_cast<DWORD>(other.size() + 1));
    std::string start;
    driver_.AnswerMenu(1);
    driver_.AnswerDialog([&start](HWND dialog) {
        char path[MAX_PATH] = {};
        // CDM_GETFOLDERPATH gives the folder the open dialog started in.
        SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof path, reinterpret_cast<LPARAM>(path));
        start = path;
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame_->ClickPanel(320);
    EXPECT_EQ(driver_.Dialogs(), std::vector<std::string>{"Load VST Preset..."});
    EXPECT_EQ(start, other);
}

TEST_F(PageFilesTest, ARefusedFileIsReportedAndItsFolderRemembered) {
    std::FILE* file = std::fopen((folder_ + "\\bad.fxp").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a preset", file);
    std::fclose(file);
    EXPECT_EQ(RunFileAction(1, "bad.fxp"), "Load VST Preset...");
    ASSERT_EQ(driver_.Dialogs().size(), 2u);
    // The refusal opens a second dialog with the error caption after the file dialog. The folder
    // is still remembered.
    EXPECT_EQ(driver_.Dialogs()[1], "Ostrander Error");
    EXPECT_EQ(BankPath(), folder_);
}

TEST_F(PageFilesTest, WithoutTheRegistryKeyNoFolderIsRemembered) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBankPathKey);
    EXPECT_EQ(RunFileAction(2, "keyless"), "Save settings as...");
    EXPECT_EQ(SizeOf("keyless.fxp"), 128u);
    HKEY key = nullptr;
    // The save still succeeds, but no key is created.
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBankPathKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(PageFilesTest, DismissedMenuAndCancelledDialogDoNothing) {
    // With no answer queued, the menu opens and is dismissed without an action.
    frame_->ClickPanel(320);  // no answer queued: the menu is dismissed
    EXPECT_EQ(driver_.Menus().size(), 1u);
    EXPECT_TRUE(driver_.Dialogs().empty());
    driver_.AnswerMenu(2);
    driver_.AnswerDialog([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    frame_->ClickPanel(320);
    EXPECT_EQ(driver_.Dialogs().size(), 1u);
    // A cancelled save dialog writes no file and remembers no folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
    EXPECT_EQ(BankPath(), "<none>");
}

TEST(PropertyPagesOfTwoFilters, ShareOneEditorWindowClass) {
    dshowtest::ArmWatchdog(120);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        dshowtest::AmbrelLibrary library;
        PageFrame first(library);
        PageFrame second(library);
        ASSERT_EQ(first.Activate(), S_OK);
        ASSERT_EQ(second.Activate(), S_OK);
        ASSERT_NE(first.EditorFrame(), nullptr);
        ASSERT_NE(second.EditorFrame(), nullptr);
        // After the first page deactivates, the class stays registered and the second page's
        // editor keeps its window.
        first.Deactivate();
        EXPECT_TRUE(ClassRegistered(library.Module(), "VSTPWindowClass"));
        EXPECT_NE(GetWindow(second.EditorFrame(), GW_CHILD), nullptr);
        second.Deactivate();
        // The class is unregistered only when the last page deactivates.
        EXPECT_FALSE(ClassRegistered(library.Module(), "VSTPWindowClass"));
        // Pending messages are handled before the frames and the library leave the block.
        PumpMessages();
    }
    CoUninitialize();
}

}  // namespace
