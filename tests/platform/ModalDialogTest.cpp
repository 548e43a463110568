// Modal dialogs from templates built in code, run on threads of their own the way the
// shell opens them, and driven from the test's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/DialogTemplate.h"
#include "platform/ModalDialog.h"
#include "platform/Thread.h"

namespace {

using platform::DialogTemplate;

// The ids start at 100, clear of IDOK (1) and IDCANCEL (2), so GetDlgItem finds just one control
// for each.
enum { kEditId = 100, kNamedEditId = 101, kLabelId = 102 };

// Positions and sizes here are dialog units, which Windows scales by the dialog's font, not
// pixels. The test bodies rely on these exact texts, the item count of five and the place of
// kNamedEditId, so a change here has to be carried over there.
DialogTemplate testTemplate()
{
    DialogTemplate t("Probe dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 100,
                     "MS Sans Serif", 8);
    t.addItem(DialogTemplate::Button, IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 7, 50, 14);
    t.addItem(DialogTemplate::Button, IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 140, 24, 50, 14);
    t.addItem(DialogTemplate::Edit, kEditId, "first", WS_VISIBLE | WS_BORDER | WS_TABSTOP, 7, 7, 60, 12);
    // Odd-length texts put the next item off a DWORD boundary unless it is padded.
    t.addItem("EDIT", kNamedEditId, "odd", WS_VISIBLE | WS_BORDER, 7, 30, 60, 12);
    t.addItem(DialogTemplate::Static, kLabelId, "Label text", WS_VISIBLE, 7, 50, 80, 8);
    return t;
}

// The hooks run on the dialog's thread while the test's thread reads the counters, hence the
// atomics. Each hook counts first and then hands over to the base class, which ends the dialog.
class ProbeDialog : public platform::ModalDialog {
public:
    using ModalDialog::ModalDialog;
    std::atomic<int> inits{0}, oks{0}, cancels{0};
    // A plain string, not guarded by a lock: it is written before the run's event is set, and the
    // test reads it after waiting for that event.
    std::string editOnOk;

protected:
    bool onInitDialog() override
    {
        ++inits;
        return true;
    }
    void onOK() override
    {
        ++oks;
        // The text has to be fetched before the base class ends the dialog, while the edit control
        // still exists.
        char text[64] = {};
        GetDlgItemTextA(handle(), kEditId, text, sizeof(text));
        editOnOk = text;
        ModalDialog::onOK();
    }
    void onCancel() override
    {
        ++cancels;
        ModalDialog::onCancel();
    }
};

// What the starting thread and the dialog's thread share for one run. It lives on the test's stack
// and must outlast the thread that uses it.
struct DialogRun {
    ProbeDialog* dialog;
    // -2 is neither a button code nor the -1 of a failed dialog, so a run that never stored its
    // result can be told apart.
    std::atomic<INT_PTR> result{-2};
    std::atomic<DWORD> thread{0};
    // Manual reset, so the event stays signalled once the run is over, even if nobody was waiting
    // yet.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~DialogRun() { CloseHandle(done); }
};

unsigned runDialog(void* p)
{
    auto* run = static_cast<DialogRun*>(p);
    run->thread = GetCurrentThreadId();
    // Blocks until the dialog ends. The result is stored before the event is set, so whoever wakes
    // on the event sees the final value.
    run->result = run->dialog->runModal();
    SetEvent(run->done);
    return 0;
}

// The dialog window of a thread, once it has one.
HWND dialogOf(DWORD thread)
{
    // Polls up to 400 times with 10 ms between tries, about four seconds, and then gives up with
    // null.
    for (int i = 0; i < 400; ++i) {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND w, LPARAM out) {
                char cls[16] = {};
                GetClassNameA(w, cls, sizeof(cls));
                // "#32770" is the class name Windows gives its dialog boxes; other windows of the
                // thread are passed over.
                if (std::string(cls) != "#32770")
                    return TRUE;
                *reinterpret_cast<HWND*>(out) = w;
                // Returning FALSE stops the enumeration at the first dialog found.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        // A dialog that exists but is still hidden counts as not ready, so the polling goes on.
        if (found && IsWindowVisible(found))
            return found;
        Sleep(10);
    }
    return nullptr;
}

std::string textOf(HWND w)
{
    char text[128] = {};
    GetWindowTextA(w, text, sizeof(text));
    return text;
}

TEST(ModalDialog, RunsOnItsOwnThreadWithTheControlsOfItsTemplate)
{
    DialogTemplate t = testTemplate();
    EXPECT_EQ(t.itemCount(), 5);
    ProbeDialog dialog(t);
    DialogRun run{&dialog};
    DWORD started = 0;
    ASSERT_TRUE(platform::startThread(&runDialog, &run, &started));
    HWND box = dialogOf(started);
    ASSERT_NE(box, nullptr);
    // runDialog stores its thread id before it opens the dialog, so the value is there once the
    // window has been found.
    EXPECT_EQ(run.thread.load(), started);
    EXPECT_NE(started, GetCurrentThreadId());
    EXPECT_EQ(textOf(box), "Probe dialog");
    // For a popup GetParent gives the owner, so null means that the dialog has no owner window
    // either.
    EXPECT_EQ(GetParent(box), nullptr);
    EXPECT_EQ(textOf(GetDlgItem(box, IDOK)), "OK");
    EXPECT_EQ(textOf(GetDlgItem(box, IDCANCEL)), "Cancel");
    EXPECT_EQ(textOf(GetDlgItem(box, kEditId)), "first");
    EXPECT_EQ(textOf(GetDlgItem(box, kNamedEditId)), "odd");
    EXPECT_EQ(textOf(GetDlgItem(box, kLabelId)), "Label text");
    char cls[32] = {};
    GetClassNameA(GetDlgItem(box, kNamedEditId), cls, sizeof(cls));
    // The template asked for "EDIT"; class names ignore case, and the window reports the spelling
    // under which the class was registered.
    EXPECT_STREQ(cls, "Edit");
    GetClassNameA(GetDlgItem(box, kLabelId), cls, sizeof(cls));
    EXPECT_STREQ(cls, "Static");

    // Items sit where their dialog units say.
    RECT expected = {7, 30, 7 + 60, 30 + 12};
    // Turns the dialog units into pixels for this dialog's font, so the comparison holds for any
    // font size.
    MapDialogRect(box, &expected);
    RECT actual;
    GetWindowRect(GetDlgItem(box, kNamedEditId), &actual);
    // GetWindowRect answers in screen coordinates. Taking the RECT as two points moves both
    // corners into the dialog's client area.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(dialog.inits.load(), 1);

    SetDlgItemTextA(box, kEditId, "typed");
    // Posted rather than sent, so the test's thread doesn't wait inside the dialog's handler. The
    // high word of zero equals BN_CLICKED, as from a real button.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(run.done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(run.result.load(), IDOK);
    EXPECT_EQ(dialog.editOnOk, "typed");
    EXPECT_EQ(dialog.handle(), nullptr);
}

TEST(ModalDialog, OkCancelAndTheCloseBoxEachEndItWithTheirCode)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        INT_PTR result;
        int oks, cancels;
    } cases[] = {
        {"OK button", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), IDOK, 1, 0},
        {"Cancel button", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), IDCANCEL, 0, 1},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL, 0, 1},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL, 0, 1},
    };
    DialogTemplate t = testTemplate();
    // Each case gets a fresh dialog and run, so its counters start at zero and the expected 0 or 1
    // is for this message alone.
    for (const Case& c : cases) {
        ProbeDialog dialog(t);
        DialogRun run{&dialog};
        DWORD started = 0;
        ASSERT_TRUE(platform::startThread(&runDialog, &run, &started)) << c.name;
        HWND box = dialogOf(started);
        ASSERT_NE(box, nullptr) << c.name;
        // Keys go to the control with the focus; the dialog's loop turns Escape into Cancel.
        HWND target = c.message == WM_KEYDOWN ? GetDlgItem(box, kEditId) : box;
        PostMessageA(target, c.message, c.wParam, 0);
        ASSERT_EQ(WaitForSingleObject(run.done, 5000), WAIT_OBJECT_0) << c.name;
        EXPECT_EQ(run.result.load(), c.result) << c.name;
        EXPECT_EQ(dialog.oks.load(), c.oks) << c.name;
        EXPECT_EQ(dialog.cancels.load(), c.cancels) << c.name;
    }
}

TEST(ModalDialog, ATemplateThatCannotBeBuiltIntoADialogFailsWithMinusOne)
{
    DialogTemplate t("Broken", WS_POPUP, 0, 0, 50, 50);
    // A control of an unregistered class makes Windows give up on the whole dialog.
    t.addItem("NoSuchWindowClass", 5, "", WS_VISIBLE, 0, 0, 10, 10);
    ProbeDialog dialog(t);
    // Called directly on the test's thread, which works because a dialog that can't be created
    // returns at once instead of waiting for input.
    EXPECT_EQ(dialog.runModal(), -1);
    EXPECT_EQ(dialog.inits.load(), 0);
}

TEST(Thread, RunsTheProcedureWithItsParameterOnAnotherThread)
{
    struct Seen {
        std::atomic<DWORD> thread{0};
        std::atomic<int> value{0};
        HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        int given = 42;
    } seen;
    // The lambda captures nothing, so it converts to a plain function pointer; all it needs comes
    // through the parameter.
    auto proc = [](void* p) -> unsigned {
        auto* s = static_cast<Seen*>(p);
        s->value = s->given;
        s->thread = GetCurrentThreadId();
        // Signalled last, so both values are in place when the test wakes.
        SetEvent(s->done);
        return 0;
    };
    DWORD id = 0;
    ASSERT_TRUE(platform::startThread(proc, &seen, &id));
    ASSERT_EQ(WaitForSingleObject(seen.done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(seen.value.load(), 42);
    EXPECT_EQ(seen.thread.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    CloseHandle(seen.done);
}

}  // namespace
