/*
 * Runs the key settings dialog on in-memory settings and checks its layout, its marking of clashes
 * and the ways of closing it. The fixture puts a stored map into the settings, lets the key
 * configuration load it and builds the dialog on that configuration; the tests then drive the
 * seven lists and read back label colours, recorded writes and bindings. List items count from 0
 * but stored values from 1, so the item "5" at index 5 is stored as "6". The main window is
 * disabled while the dialog is open, and closing must enable it again.
 */
#include "windows/keys_form.h"

#include "fakes.h"
#include "input/keyboard_input.h"
#include "recording_buttons.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mr::test {
namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// A label is white normally and red while its list clashes with another.
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

class KeysFormTest : public ::testing::Test {
  protected:
    // The order matters: the configuration loads the stored values in startUp(), and the dialog
    // takes its selections from the configuration. The writes are cleared in between, so a test
    // sees only what the dialog stores. A second call replaces the form, which leaves references
    // from the first call dangling.
    TKeysForm& makeForm(std::map<std::string, std::string> stored = {}) {
        settings.values = std::move(stored);
        keys.startUp();
        settings.writes.clear();
        form = std::make_unique<TKeysForm>(keys, &mainWindow);
        return *form;
    }

    // Selects by visible text, so a test does not depend on item indices. The ASSERT leaves only
    // this helper when the text is not found; the calling test goes on with the old selection.
    void pick(int number, const QString& text) {
        QComboBox* list = form->list(number);
        const int item = list->findText(text);
        ASSERT_GE(item, 0) << text.toStdString();
        list->setCurrentIndex(item);
    }

    // Reads the palette, so it works on a dialog that has not been shown.
    QColor labelColor(int number) const {
        return form->label(number)->palette().color(QPalette::WindowText);
    }

    // The numbers of the red labels.
    std::vector<int> red() const {
        std::vector<int> numbers;
        for (int n = 1; n <= 7; ++n) {
            if (labelColor(n) == kRed) {
                numbers.push_back(n);
            } else {
                // A label that is not red must be exactly white; a third colour fails here instead
                // of passing as "no clash".
                EXPECT_EQ(labelColor(n), kWhite) << n;
            }
        }
        return numbers;
    }

    std::vector<QString> shown() const {
        std::vector<QString> texts;
        for (int n = 1; n <= 7; ++n) {
            texts.push_back(form->list(n)->currentText());
        }
        return texts;
    }

    // Declaration order is also lifetime order: the configuration refers to the settings, and the
    // form uses the configuration and the main window. Members are destroyed in reverse, so the
    // form goes first.
    MemorySettings settings;
    KeyConfig keys{settings};
    QWidget mainWindow;
    std::unique_ptr<TKeysForm> form;
};

TEST_F(KeysFormTest, WindowLayout) {
    TKeysForm& f = makeForm();
    EXPECT_EQ(f.windowTitle(), "Key settings");
    EXPECT_EQ(f.size(), QSize(448, 195));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_TRUE(f.isWindow());
    // The main window is handed to the constructor but must not become the Qt parent.
    EXPECT_EQ(f.parentWidget(), nullptr);
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
        EXPECT_FALSE(flags.testFlag(button)) << button;
    }
    EXPECT_TRUE(f.autoFillBackground());
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(8, 41, 82));
    EXPECT_FALSE(f.isVisible());

    struct Heading {
        QLabel* label;
        QString text;
        QRect rect;
        Qt::Alignment align;
    };
    for (const Heading& h :
         {Heading{f.la_main(), "Main operations", {8, 8, 104, 13}, Qt::AlignLeft},
          Heading{f.la_controls(), "Game controls", {336, 8, 104, 13}, Qt::AlignRight}}) {
        SCOPED_TRACE(h.text.toStdString());
        EXPECT_EQ(h.label->text(), h.text);
        EXPECT_EQ(h.label->geometry(), h.rect);
        // The mask drops the vertical alignment bits, which are not under test.
        EXPECT_EQ(h.label->alignment() & Qt::AlignHorizontal_Mask, h.align);
        EXPECT_TRUE(h.label->font().bold());
        EXPECT_TRUE(h.label->font().underline());
        EXPECT_EQ(h.label->font().pixelSize(), 11);
        EXPECT_EQ(h.label->palette().color(QPalette::WindowText), kWhite);
        // Measures the text in the label's own font, to catch a caption that would be cut off.
        EXPECT_LE(QFontMetrics(h.label->font()).horizontalAdvance(h.text), h.rect.width());
    }

    // Bindings 1 to 3 have the list on the left and the caption after it; 4 to 7 are mirrored,
    // with right-aligned captions before the list. The right lists end at 320 + 120 = 440, which
    // leaves the same margin of 8 as on the left of the 448 wide window.
    struct Binding {
        QString caption;
        QRect label;
        Qt::Alignment align;
        QPoint list;
    };
    const std::vector<Binding> bindings = {
        {"Game A", {136, 33, 72, 14}, Qt::AlignLeft, {8, 29}},
        {"Game B", {136, 65, 72, 14}, Qt::AlignLeft, {8, 61}},
        {"Time", {136, 97, 72, 14}, Qt::AlignLeft, {8, 93}},
        {"NW (upper-left)", {216, 33, 96, 14}, Qt::AlignRight, {320, 29}},
        {"NE (upper-right)", {216, 65, 96, 14}, Qt::AlignRight, {320, 61}},
        {"SW (lower-left)", {216, 97, 96, 14}, Qt::AlignRight, {320, 93}},
        {"SE (lower-right)", {216, 129, 96, 14}, Qt::AlignRight, {320, 125}},
    };
    // The order is part of the stored format, since an item's index plus 1 is what gets saved: "A"
    // is 11, "<ALT>" 37 and "<SPACEBAR>" 40.
    QStringList items;
    for (const char* text :
         {"0", "1", "2", "3", "4", "5", "6",     "7",      "8",       "9",
          "A", "B", "C", "D", "E", "F", "G",     "H",      "I",       "J",
          "K", "L", "M", "N", "O", "P", "Q",     "R",      "S",       "T",
          "U", "V", "W", "X", "Y", "Z", "<ALT>", "<CTRL>", "<SHIFT>", "<SPACEBAR>"}) {
        items << text;
    }
    for (int n = 1; n <= 7; ++n) {
        const Binding& b = bindings[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE(b.caption.toStdString());
        QLabel* label = f.label(n);
        EXPECT_EQ(label->objectName(), QStringLiteral("la_%1").arg(n));
        EXPECT_EQ(label->text(), b.caption);
        EXPECT_EQ(label->geometry(), b.label);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, b.align);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().pixelSize(), 11);
        // QFontInfo reports the font really in use, while font() would only repeat the one asked
        // for.
        EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans");
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(b.caption), b.label.width());

        QComboBox* list = f.list(n);
        EXPECT_EQ(list->objectName(), QStringLiteral("cb_%1").arg(n));
        EXPECT_EQ(list->geometry(), QRect(b.list, QSize(120, 21)));
        EXPECT_FALSE(list->isEditable());
        QStringList listItems;
        for (int i = 0; i < list->count(); ++i) {
            listItems << list->itemText(i);
        }
        EXPECT_EQ(listItems, items);
        EXPECT_EQ(list->view()->sizeHintForRow(0), 13);
    }

    QPushButton* accept = f.btn_accept();
    EXPECT_EQ(accept->text(), "- ACCEPT -");
    EXPECT_EQ(accept->geometry(), QRect(183, 162, 82, 25));
    EXPECT_TRUE(accept->font().bold());
    EXPECT_EQ(accept->cursor().shape(), Qt::PointingHandCursor);

    std::vector<QWidget*> order;
    // The focus chain is a ring, so the walk ends when it is back at list 1. The limit of 20 ends
    // it if list 1 never comes round.
    for (QWidget* w = f.list(1)->nextInFocusChain(); w != f.list(1) && order.size() < 20;
         w = w->nextInFocusChain()) {
        // Labels and other widgets that Tab skips are in the chain too.
        if (w->focusPolicy() & Qt::TabFocus) {
            order.push_back(w);
        }
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{f.list(2), f.list(3), f.list(4), f.list(5), f.list(6),
                                            f.list(7), f.btn_accept()}));
}

// Most runs never open the dialog: its lists are made at its first showing, once.
TEST_F(KeysFormTest, ControlsAreMadeWhenTheDialogIsFirstShown) {
    makeForm({{"Key1", "6"}});
    // findChild is used because it only looks. The accessors such as list() would not do: other
    // tests get the controls through them without ever showing the dialog.
    EXPECT_EQ(form->findChild<QComboBox*>(), nullptr);
    form->show();
    ASSERT_NE(form->findChild<QComboBox*>(QStringLiteral("cb_1")), nullptr);
    EXPECT_EQ(shown(), (std::vector<QString>{"5", "2", "3", "Q", "P", "A", "L"}));
    const auto controls = form->findChildren<QWidget*>().size();
    form->hide();
    form->show();
    EXPECT_EQ(form->findChildren<QWidget*>().size(), controls) << "made twice";
}

TEST_F(KeysFormTest, OpensWithTheLoadedBindings) {
    TKeysForm& f = makeForm();
    // Nothing is stored here, so these are the default keys.
    EXPECT_EQ(shown(), (std::vector<QString>{"1", "2", "3", "Q", "P", "A", "L"}));
    EXPECT_EQ(red(), std::vector<int>{});
    EXPECT_TRUE(f.btn_accept()->isEnabled());
}

TEST_F(KeysFormTest, ClashesTurnLabelsRedAndBlockAcceptance) {
    TKeysForm& f = makeForm();
    // Q is the default of list 4, so both partners of the clash turn red, not just the list that
    // changed.
    pick(1, "Q");
    EXPECT_EQ(red(), (std::vector<int>{1, 4}));
    EXPECT_FALSE(f.btn_accept()->isEnabled());
    // CheckKeys() returns true when there is a clash.
    EXPECT_TRUE(f.CheckKeys());

    f.openDialog();
    QTest::keyClick(f.list(1), Qt::Key_Return);  // refused
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(settings.writes.empty());

    // Three lists now share Q. Taking list 1 away must leave the other two red, so the marks have
    // to be worked out from all lists after each change.
    pick(5, "Q");
    EXPECT_EQ(red(), (std::vector<int>{1, 4, 5}));
    pick(1, "1");
    EXPECT_EQ(red(), (std::vector<int>{4, 5}));
    pick(4, "W");
    EXPECT_EQ(red(), std::vector<int>{});
    EXPECT_TRUE(f.btn_accept()->isEnabled());
    EXPECT_FALSE(f.CheckKeys());
}

TEST_F(KeysFormTest, ListsWithoutASelection) {
    // One stored index out of range: an empty list, no clash by itself.
    TKeysForm& f = makeForm({{"Key2", "0"}});
    // Stored 0 gives index 0 - 1 = -1, which Qt treats as no selection.
    EXPECT_EQ(f.list(2)->currentIndex(), -1);
    EXPECT_EQ(f.list(2)->currentText(), "");
    EXPECT_EQ(red(), std::vector<int>{});

    // A single empty list does not block acceptance, and its index -1 goes back to the stored
    // value 0.
    f.openDialog();
    f.btn_accept()->click();
    EXPECT_EQ(settings.values["Key2"], "0");
    EXPECT_EQ(keys.binding(2).KeyCode, 0);
    EXPECT_EQ(keys.hints()[1].text,
              "click or press (no key) to start game B (hold to view highscore)");
}

TEST_F(KeysFormTest, TwoEmptyListsClash) {
    // 77 is beyond the forty items, so this list is empty as well. Both have index -1, and equal
    // indices count as a clash.
    TKeysForm& f = makeForm({{"Key2", "0"}, {"Key6", "77"}});
    EXPECT_EQ(red(), (std::vector<int>{2, 6}));
    EXPECT_FALSE(f.btn_accept()->isEnabled());
}

TEST_F(KeysFormTest, AcceptStoresEveryBindingAndRebinds) {
    TKeysForm& f = makeForm();
    RecordingButtons buttons;
    LcdModel lcd;
    // The input is built before the keys change, so the calls at the end show that it follows the
    // new bindings without being rebuilt.
    KeyboardInput input(buttons, lcd, keys);
    ButtonHintList hints{};
    keys.setHintObserver([&](const ButtonHintList& h) { hints = h; });

    f.openDialog();
    EXPECT_FALSE(mainWindow.isEnabled());
    pick(1, "<SPACEBAR>");
    pick(3, "<ALT>");
    QTest::mouseClick(f.btn_accept(), Qt::LeftButton);

    // All seven are written in order, including the five that were not changed.
    EXPECT_EQ(settings.writes, (Writes{{"Key1", "40"},
                                       {"Key2", "3"},
                                       {"Key3", "37"},
                                       {"Key4", "27"},
                                       {"Key5", "26"},
                                       {"Key6", "11"},
                                       {"Key7", "22"}}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(hints[0].text, "click or press 'spacebar' to start game A (hold to view highscore)");
    EXPECT_EQ(hints[2].text, "click or press 'alt' key to switch mode");

    // 32 is the key code of the space bar and 18 that of Alt.
    input.FormKeyDown(32);
    input.FormKeyDown(51);  // the 3 key no longer drives Time
    input.FormKeyDown(18);
    EXPECT_EQ(buttons.calls, (std::vector<std::string>{"Game A+", "Time+"}));
}

TEST_F(KeysFormTest, EnterAcceptsFromAnyControl) {
    TKeysForm& f = makeForm();
    f.openDialog();
    pick(7, "M");
    // The key goes to a list other than the one changed, so the dialog itself must handle it.
    QTest::keyClick(f.list(3), Qt::Key_Enter);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(settings.values["Key7"], "23");
    EXPECT_EQ(keys.binding(7).KeyCode, 77);
}

TEST_F(KeysFormTest, EscapeStoresNothingAndKeepsTheChoiceForNextTime) {
    TKeysForm& f = makeForm();
    f.openDialog();
    // These two picks clash, which blocks accepting but must not block Escape.
    pick(2, "Z");
    pick(5, "Z");
    QTest::keyClick(f.btn_accept(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(keys.binding(2).KeyCode, 50);

    // The same form is opened again without makeForm(). The lists keep the abandoned choice, clash
    // included, although the configuration still holds the old keys.
    f.openDialog();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(f.list(2)->currentText(), "Z");
    EXPECT_EQ(red(), (std::vector<int>{2, 5}));
    EXPECT_FALSE(f.btn_accept()->isEnabled());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(KeysFormTest, TheDialogSeesEnterAndEscapeBeforeADroppedDownList) {
    // The dropped-down list is a window of its own, with the keyboard; the dialog still acts
    // first: Escape closes it storing nothing, Enter takes the item the list shows and accepts.
    const struct {
        const char* name;
        Qt::Key key;
        const char* stored;  // Key7 afterwards, nullptr: nothing written
    } cases[] = {{"Escape", Qt::Key_Escape, nullptr},
                 {"Return", Qt::Key_Return, "23"},
                 {"keypad Enter", Qt::Key_Enter, "23"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults. Otherwise M would still be bound after the Return
        // case, and the keypad case would prove nothing.
        TKeysForm& f = makeForm();
        f.openDialog();
        QComboBox* list = f.list(7);
        list->showPopup();
        ASSERT_TRUE(list->view()->isVisible());
        // Moves only the highlight in the dropped-down view; the list's own selection is still L
        // until the item is taken.
        list->view()->setCurrentIndex(list->model()->index(list->findText("M"), 0));
        QTest::keyClick(list->view(), c.key);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        if (c.stored) {
            EXPECT_EQ(settings.values["Key7"], c.stored);
            EXPECT_EQ(keys.binding(7).KeyCode, 77);
        } else {
            EXPECT_TRUE(settings.writes.empty());
            EXPECT_EQ(keys.binding(7).KeyCode, 76);
            EXPECT_EQ(list->currentText(), "L") << "the highlighted item was taken";
        }
    }
}

TEST_F(KeysFormTest, TheOpenDialogIsModalForTheWholeProgram) {
    TKeysForm& f = makeForm();
    QWidget otherWindow;
    // The window must be shown first, because windowHandle() is null before a native window
    // exists.
    otherWindow.show();
    f.openDialog();
    EXPECT_EQ(QApplication::activeModalWidget(), &f);
    EXPECT_FALSE(mainWindow.isEnabled());
    // A click on another window of the program, as the window system delivers it, reaches none
    // of it.
    int clicks = 0;
    struct ClickCounter final : QObject {
        explicit ClickCounter(int& n) : count(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // The comparison adds 1 for a press and 0 for other events; returning false lets the
            // event go on to the window.
            count += e->type() == QEvent::MouseButtonPress;
            return false;
        }
        int& count;
    } counter(clicks);
    otherWindow.installEventFilter(&counter);
    // Sent to the QWindow, the click passes through Qt's modality check; sent to the widget, it
    // would be delivered directly.
    QTest::mouseClick(otherWindow.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The same click arrives once the dialog is closed, which proves that the counter works and
    // that the earlier 0 was due to modality.
    QTest::mouseClick(otherWindow.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeysFormTest, ClosingByTheWindowSystemEnablesTheMainWindow) {
    TKeysForm& f = makeForm();
    f.openDialog();
    EXPECT_FALSE(mainWindow.isEnabled());
    // close() takes the path of a window system request, with neither Enter nor Escape involved.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(KeysFormTest, ActivationGivesTheFocusToTheFirstList) {
    TKeysForm& f = makeForm();
    f.openDialog();
    f.list(4)->setFocus();
    // Makes sure the focus really was elsewhere, or the last check would pass without any change.
    ASSERT_EQ(f.focusWidget(), f.list(4));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.focusWidget(), f.list(1));
}

TEST_F(KeysFormTest, TypingALetterInAListPicksThatKey) {
    TKeysForm& f = makeForm();
    // The list is closed, so the letter goes to the combo box's own keyboard search. The selection
    // it makes must start the clash check just as a pick does; Q is already the key of list 4.
    QTest::keyClick(f.list(6), Qt::Key_Q);
    EXPECT_EQ(f.list(6)->currentText(), "Q");
    EXPECT_EQ(red(), (std::vector<int>{4, 6}));
}

}  // namespace
}  // namespace mr::test
