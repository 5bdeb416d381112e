/*
 * Drives the controls without a real window and checks what they hold and what they announce.
 * Tests connect handlers that record events in local lists or counters, then act either by
 * assignment, as program code does, or through the user_ methods, as input does. Where a whole
 * list is compared, an extra, missing or misplaced event fails the test just as a wrong value
 * does. Refused operations are checked by the error number that error_of hands back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/h_scroll_bar.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/option_button.h"
#include "platform/ui/text_box.h"

namespace platform::ui {
namespace {

using platform::basic::testing::error_of;

TEST(Property, SetNotifiesTheViewAndARefusedValueChangesNothing) {
    Label lbl("Label1");
    std::vector<std::string> changed;
    lbl.Changed.connect([&](const char* name) { changed.push_back(name); });
    lbl.Caption = "Hello";
    lbl.Left = 120.0f;
    EXPECT_EQ(lbl.Caption(), "Hello");
    EXPECT_TRUE(lbl.Caption == "Hello");
    EXPECT_EQ(changed, (std::vector<std::string>{"Caption", "Left"}));
    EXPECT_EQ(error_of([&] { lbl.Width = -1.0f; }), 380);
    EXPECT_EQ(error_of([&] { lbl.Alignment = 3; }), 380);
    EXPECT_EQ(lbl.Alignment(), alignment::Left);
    // Neither refused assignment reached the listener, so the count is still the two from Caption
    // and Left.
    EXPECT_EQ(changed.size(), 2u);
}

TEST(Property, NumbersAreRoundedAndCheckedIntoNarrowIntegers) {
    CheckBox chk("Check1");
    chk.Value = 1.5;  // half to even: 2
    EXPECT_EQ(chk.Value(), 2);
    // 65537 is 65536 + 1, and 1 is a legal state here, so plain narrowing would get past the range
    // check. The error must therefore be overflow, 6, and not 380.
    EXPECT_EQ(error_of([&] { chk.Value = 65537; }), 6);  // not wrapped round to 1
    EXPECT_EQ(chk.Value(), 2);
    Label lbl("Label1");
    lbl.Left = 7;  // whole numbers into float properties as they are
    EXPECT_FLOAT_EQ(lbl.Left(), 7.0f);
}

TEST(CommandButton, ValueTrueRunsClickAtOnceEvenWhenDisabled) {
    CommandButton cmd("Command5");
    cmd.Enabled = false;
    int clicks = 0;
    // Starts as true so that the check below passes only if the handler ran and read false.
    bool value_inside = true;
    cmd.Click.connect([&] {
        ++clicks;
        value_inside = cmd.Value();
    });
    // The assignment works as a trigger: the click runs inside it, and Value reads false both
    // during the handler and afterwards.
    cmd.Value = true;
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(cmd.Value());
    EXPECT_FALSE(value_inside);
    cmd.Value = false;  // no click
    cmd.user_click();   // disabled: the user cannot press it
    EXPECT_EQ(clicks, 1);
    cmd.Enabled = true;
    cmd.user_click();
    EXPECT_EQ(clicks, 2);
}

TEST(CommandButton, ErrorInAClickFromCodeGoesToTheCallerFromTheUserToTheReporter) {
    CommandButton cmd("Command1");
    cmd.Click.connect([] { platform::basic::raise(11); });
    // The handler runs inside this assignment, so its error comes out of it. The user's click
    // further down has no calling code to receive one, and the same error ends as text.
    EXPECT_EQ(error_of([&] { cmd.Value = true; }), 11);
    std::string reported;
    set_error_reporter([&](const std::string& w, const std::string& m) { reported = w + ": " + m; });
    cmd.user_click();
    // The reporter is set through a free function and holds a local by reference, so it has to be
    // taken out before the test returns.
    set_error_reporter({});
    EXPECT_EQ(reported, "Command1.Click: Error 11: Division by zero");
}

TEST(CheckBox, ValuesClickAndUserToggle) {
    CheckBox chk("Check1");
    std::vector<int16_t> clicks;
    chk.Click.connect([&] { clicks.push_back(chk.Value()); });
    chk.Value = 1;
    chk.Value = 1;  // no change: no click
    chk.Value = 2;
    EXPECT_EQ(error_of([&] { chk.Value = 3; }), 380);
    EXPECT_EQ(error_of([&] { chk.Value = -1; }), 380);
    chk.user_click();  // grey -> checked
    chk.user_click();  // checked -> unchecked
    // The assignments of 1 and 2 and the two user clicks give the four entries. The repeated 1 and
    // the refused 3 and -1 add none.
    EXPECT_EQ(clicks, (std::vector<int16_t>{1, 2, 1, 0}));
}

TEST(OptionButton, OneOfAContainerIsSet) {
    Form form("Form1");
    // These two share a name and differ by index, but it is their common container, the form, that
    // makes them one group.
    auto& a = form.add<OptionButton>("Option1", 0);
    auto& b = form.add<OptionButton>("Option1", 1);
    auto& frame = form.add<Frame>("Frame1");
    auto& c = frame.add<OptionButton>("Option2");
    c.Value = true;
    int b_clicks = 0;
    b.Click.connect([&] { ++b_clicks; });
    a.Value = true;
    b.user_click();
    // Nothing assigned false to a; setting b cleared it.
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(c.Value());  // other container, other group
    b.user_click();          // already set: nothing new
    EXPECT_EQ(b_clicks, 1);
}

TEST(HScrollBar, ChangeFromCodeAndStepsScrollWhileDraggedAndRangeBothWays) {
    HScrollBar bar;
    bar.Max = 100;
    std::vector<std::string> events;
    bar.Change.connect([&] { events.push_back("Change " + std::to_string(bar.Value())); });
    bar.Scroll.connect([&] { events.push_back("Scroll " + std::to_string(bar.Value())); });

    bar.Value = 10;
    bar.Value = 10;  // no move, no event
    EXPECT_EQ(error_of([&] { bar.Value = 101; }), 380);
    EXPECT_EQ(bar.Value(), 10);
    // A drag reports Scroll only; Change waits for user_release, which is why the expected list
    // has a single Change 100 after both Scroll entries.
    bar.user_drag(40);
    bar.user_drag(120);  // held at the end
    bar.user_release(100);
    // Unlike the slider's step, this one raises Change with no Scroll before it.
    bar.user_step(95);
    EXPECT_EQ(events, (std::vector<std::string>{"Change 10", "Scroll 40", "Scroll 100", "Change 100", "Change 95"}));

    // An end moved past the position pulls it in; Max below Min is a range too.
    events.clear();
    // The range now runs from 0 down to -1, so the position 95 is pulled to 0, the nearer end, and
    // that move raises Change.
    bar.Max = -1;
    EXPECT_EQ(bar.Value(), 0);
    bar.Value = -1;
    // With the ends reversed, legal values are still those between them: -1 was accepted above, 1
    // lies outside.
    EXPECT_EQ(error_of([&] { bar.Value = 1; }), 380);
    EXPECT_EQ(events, (std::vector<std::string>{"Change 0", "Change -1"}));

    bar.Enabled = false;
    // 0 is within the range, so only the disabled state can explain why the position stays at -1.
    bar.user_step(0);
    EXPECT_EQ(bar.Value(), -1);
}

TEST(Label, ChangeOnlyWhenTheCaptionChangesAndAutoSizeFits) {
    Label lbl("Label1");
    int changes = 0;
    lbl.Change.connect([&] { ++changes; });
    lbl.Caption = "abc";
    lbl.Caption = "abc";
    EXPECT_EQ(changes, 1);
    lbl.FontSize = 10.0f;
    lbl.AutoSize = true;  // estimate: 3 characters of 5 points, 12 points high
    // A point is 20 twips, so the width is 3 x 5 x 20 = 300 and the height 12 x 20 = 240.
    EXPECT_FLOAT_EQ(lbl.Width(), 300.0f);
    EXPECT_FLOAT_EQ(lbl.Height(), 240.0f);
}

TEST(TextBox, ChangeKeyPressAndSelection) {
    TextBox txt("Text1");
    // A new text box shows its own name until it is given another text.
    EXPECT_EQ(txt.Text(), "Text1");
    int changes = 0;
    txt.Change.connect([&] { ++changes; });
    // The key is passed by reference, so the handler can replace it: 'q' is 113, and 113 - 32 = 81
    // is 'Q'. user_key_press returns whatever the handler left.
    txt.KeyPress.connect([](int16_t& key) {
        if (key >= 'a' && key <= 'z') key = int16_t(key - 32);  // upper case
        if (key == '!') key = 0;                                 // dropped
    });
    EXPECT_EQ(txt.user_key_press('q'), 'Q');
    EXPECT_EQ(txt.user_key_press('!'), 0);
    txt.Text = "häst";
    txt.user_edit("häst");  // same text: no Change
    // The one Change comes from the assignment. The two key presses above raised none, so
    // user_key_press filters a key without editing the text.
    EXPECT_EQ(changes, 1);
    txt.SelStart = 1;
    txt.SelLength = 2;
    // In UTF-8 the ä takes two bytes, so getting two whole letters shows that SelStart and
    // SelLength count characters, not bytes.
    EXPECT_EQ(txt.SelText(), "äs");
    txt.SetSelText("XY");
    EXPECT_EQ(txt.Text(), "hXYt");
    // The caret lands after the inserted text: start 1 plus 2 characters is 3.
    EXPECT_EQ(txt.SelStart(), 3);
    EXPECT_EQ(changes, 2);
    txt.SelStart = 99;  // clamped to the end
    EXPECT_EQ(txt.SelStart(), 4);
    txt.Locked = true;
    // Locked stops the user's edit, so the text from SetSelText is still there.
    txt.user_edit("typed");
    EXPECT_EQ(txt.Text(), "hXYt");
}

TEST(ListBox, ItemsSelectionAndSortedInsertion) {
    ListBox lst("List1");
    std::vector<int32_t> clicks;
    lst.Click.connect([&] { clicks.push_back(lst.ListIndex()); });
    lst.Sorted = true;
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) lst.AddItem(s);
    EXPECT_EQ(lst.items(), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    // NewIndex gives where the last added item, bravo, ended up after sorting, not the end of the
    // list.
    EXPECT_EQ(lst.NewIndex(), 1);
    lst.ListIndex = 2;
    EXPECT_EQ(lst.Text(), "charlie");
    lst.AddItem("aardvark");  // goes in before: the selection follows its item
    EXPECT_EQ(lst.ListIndex(), 3);
    EXPECT_EQ(lst.Text(), "charlie");
    // Removing the selected item leaves nothing selected, and the final list of clicks shows that
    // this raises no Click.
    lst.RemoveItem(3);
    EXPECT_EQ(lst.ListIndex(), -1);
    // Reading past the end gives an empty text, while selecting or removing past the end raises
    // 380.
    EXPECT_EQ(lst.List(99), "");
    EXPECT_EQ(error_of([&] { lst.ListIndex = 5; }), 380);
    // Five items less the removed one leaves indexes 0 to 3, so 4 is the first bad one.
    EXPECT_EQ(error_of([&] { lst.RemoveItem(4); }), 380);
    lst.user_select(0);
    lst.Clear();
    EXPECT_EQ(lst.ListCount(), 0);
    // Only the assignment of 2 and the user's choice of 0 count as clicks. The shift from 2 to 3
    // when aardvark went in is silent.
    EXPECT_EQ(clicks, (std::vector<int32_t>{2, 0}));
}

TEST(ComboBox, SelectingSetsTextAndEditingRaisesChange) {
    ComboBox cbo("Combo1");
    int clicks = 0, changes = 0;
    cbo.Click.connect([&] { ++clicks; });
    cbo.Change.connect([&] { ++changes; });
    cbo.AddItem("one");
    cbo.AddItem("two");
    cbo.user_select(1);
    EXPECT_EQ(cbo.Text(), "two");
    EXPECT_EQ(clicks, 1);
    // Picking an item alters the text but reports Click alone; Change is raised for the edit that
    // follows.
    EXPECT_EQ(changes, 0);
    cbo.user_edit("three");
    EXPECT_EQ(changes, 1);
    cbo.Style = combostyle::DropdownList;
    // In this style the text has to be one of the items, so an unlisted one is refused with 383.
    EXPECT_EQ(error_of([&] { cbo.Text = "nine"; }), 383);
    cbo.Text = "one";  // a listed text selects it
    EXPECT_EQ(cbo.ListIndex(), 0);
    // Selecting through Text in code raised the second Click.
    EXPECT_EQ(clicks, 2);
}

TEST(ControlArray, IndexedElementsSharedHandlersAndErrors) {
    Form form("FR_Main");
    ControlArray<Label> Label11(form, "Label11");
    std::vector<int16_t> clicked;
    Label11.add(0);
    Label11.add(2);
    // Element 5 does not exist yet, but its click is recorded below, so a handler given through
    // each also reaches elements loaded later.
    Label11.each([&](Label& l) { l.Click.connect([&clicked, &l] { clicked.push_back(l.Index()); }); });
    Label& loaded = Label11.Load(5);
    // A loaded element starts hidden and has to be shown by code.
    EXPECT_FALSE(loaded.Visible());
    Label11(5).user_click();
    Label11[0].user_click();
    EXPECT_EQ(clicked, (std::vector<int16_t>{5, 0}));
    EXPECT_EQ(Label11.LBound(), 0);
    EXPECT_EQ(Label11.UBound(), 5);
    // Indexes 0, 2 and 5 are in use. Gaps are allowed, so Count is 3 though UBound is 5, and
    // asking for 1 raises 340.
    EXPECT_EQ(Label11.Count(), 3);
    EXPECT_EQ(error_of([&] { Label11(1); }), 340);
    EXPECT_EQ(error_of([&] { Label11.add(2); }), 360);
    Label11.Unload(5);
    EXPECT_FALSE(Label11.exists(5));
    // Unloading also takes the element out of the form's lookup, while its neighbours stay.
    EXPECT_EQ(form.find("Label11", 5), nullptr);
    EXPECT_EQ(form.find("Label11", 2), &Label11(2));
    // The form is not an element of an array, so reading its Index raises 343.
    EXPECT_EQ(error_of([&] { form.Index(); }), 343);
}

TEST(Form, ShowLoadsOnceAndUnloadCanBeCancelled) {
    Form form("FR_Test");
    std::vector<std::string> log;
    int16_t refuse = 1;
    form.Load.connect([&] { log.push_back("Load"); });
    form.QueryUnload.connect([&](int16_t& cancel, int16_t& mode) {
        log.push_back("QueryUnload" + std::to_string(mode));
        // A value other than zero keeps the form open; refuse is captured by reference, so the
        // test can change the answer later.
        cancel = refuse;
    });
    form.Unload.connect([&](int16_t&) { log.push_back("Unload"); });
    EXPECT_FALSE(form.Visible());
    form.Show();
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.user_close());
    EXPECT_TRUE(form.Visible());
    refuse = 0;
    EXPECT_TRUE(form.unload());
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.loaded());
    form.Show();
    // The second Show adds no Load, and the refused close stops before Unload. The mode tells the
    // two ways apart: 0 for user_close, 1 for unload from code. Showing the unloaded form loads it
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "QueryUnload0", "QueryUnload1", "Unload", "Load"}));
}

// A window laid out by its Resize handler must be laid out when it first appears, though
// the size it was given before the handler was connected never changes again.
TEST(Form, TheFirstShowAfterEachLoadRaisesResize) {
    Form form("FR_Test");
    std::vector<std::string> log;
    // The size is set before the handlers are connected, so the Resize expected below cannot come
    // from this call.
    form.Move(0, 0, 8820, 6285);
    form.Load.connect([&] { log.push_back("Load"); });
    form.Resize.connect([&] { log.push_back("Resize"); });
    form.Activate.connect([&] { log.push_back("Activate"); });
    form.Show();
    form.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "Resize", "Activate", "Activate"}));
    // Unloaded and shown again: loaded and laid out anew.
    log.clear();
    EXPECT_TRUE(form.unload());
    form.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "Resize", "Activate"}));
    // Loaded hidden, it is laid out when it first shows.
    log.clear();
    EXPECT_TRUE(form.unload());
    // Hide on an unloaded form loads it but raises neither Resize nor Activate.
    form.Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"Load"}));
    form.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "Resize", "Activate"}));
}

TEST(Form, FormsListsTheLivingFormsAndShowingAnnouncesEachShow) {
    std::vector<std::string> shown;
    // Showing belongs to the class and outlives this test, while the handler holds a local by
    // reference, so the connection must end with the scope.
    auto c = Form::Showing().connect_scoped([&](Form& f) { shown.push_back(f.Name()); });
    {
        Form a("FR_A");
        Form b("FR_B");
        // The exact count relies on no other form being alive, so forms left over from elsewhere
        // would break it.
        EXPECT_EQ(Form::Forms().size(), 2u);
        b.Show();
        a.Visible = true;
        a.Visible = true;
    }
    EXPECT_TRUE(Form::Forms().empty());
    // The order is that of showing, not of construction, and setting Visible to true again is
    // announced although nothing changes.
    EXPECT_EQ(shown, (std::vector<std::string>{"FR_B", "FR_A", "FR_A"}));
}

TEST(Form, ZOrderBringsAPanelToTheFront) {
    Form form("FR_Main");
    ControlArray<Label> panel(form, "Pic_Disp");
    for (int16_t i = 0; i < 3; ++i) panel.add(i);
    // The children are listed from back to front, so ZOrder(0) moves the panel to the end of the
    // list and ZOrder(1), below, to its start.
    panel(0).ZOrder(0);
    std::vector<Control*> order(form.children().begin(), form.children().end());
    EXPECT_EQ(order, (std::vector<Control*>{&panel(1), &panel(2), &panel(0)}));
    panel(0).ZOrder(1);
    EXPECT_EQ(form.children().front(), &panel(0));
}

TEST(Form, AHostedPanelIsAChildUntilEitherGoes) {
    auto panel = std::make_unique<Frame>("Panel");
    Label& inner = panel->add<Label>("Inner");
    {
        Form host("Host");
        std::vector<std::string> added;
        host.ChildAdded.connect([&](Control& c) { added.push_back(c.Name()); });
        host.host(*panel);
        EXPECT_EQ(added, std::vector<std::string>{"Panel"});
        EXPECT_EQ(panel->Container(), &host);
        EXPECT_EQ(host.find("Inner"), &inner);
        // A panel that already has a host is refused by a second one with 360, and stays where it
        // was.
        EXPECT_EQ(error_of([&] { Form("Other").host(*panel); }), 360);
    }
    // The host went first: the panel lives on, on its own.
    EXPECT_EQ(panel->Container(), nullptr);
    Form host("Host");
    host.host(*panel);
    int removed = 0;
    host.ChildRemoved.connect([&](Control&) { ++removed; });
    // Destroying the panel first makes the host drop it and raise ChildRemoved once, so no pointer
    // to it remains among the children.
    panel.reset();
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(host.children().empty());
}

TEST(Menu, ClickUnlessDisabledOrSeparator) {
    Form form("FR_Main");
    auto& top = form.add<Menu>("M_File", "&File");
    auto& item = top.add<Menu>("MNU_END", "E&xit");
    // The caption "-" is what makes this item a separator.
    auto& sep = top.add<Menu>("MNU_Sep", "-");
    int clicks = 0;
    item.Click.connect([&] { ++clicks; });
    sep.Click.connect([&] { ++clicks; });
    item.user_click();
    sep.user_click();
    item.Enabled = false;
    item.user_click();
    // Both handlers share the counter, so 1 means that only the first click on the enabled item
    // got through.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.has_menus());
}

}  // namespace
}  // namespace platform::ui
