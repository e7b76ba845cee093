/*
 * Exercises the slider, toggle, input field and dropdown, partly through their setters and partly
 * through touches fed by the fixture's Tap, Down, Move and Up. Listeners push the notifications
 * into vectors, so a test can check which changes were announced as well as the final value. The
 * widgets are not passed to Place and sit centred at (540, 960); the touch coordinates are worked
 * out from that centre and the widget's size.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class SliderTest : public UiTest {
protected:
    // area stretches over the bar and fill has a zero size delta, so the width of fill is left to
    // the slider, which reaches it through fillRect.
    SliderTest() {
        Image& bar = CreateImage("Slider", root(), {400, 40});
        slider = &bar.gameObject().AddComponent<Slider>();
        RectTransform& area = CreateUIObject("Fill Area", bar.transform());
        area.Stretch();
        Image& fill = CreateImage("Fill", area.transform(), {0, 0});
        slider->fillRect = RectOf(fill).GetComponent<RectTransform>();
        RectOf(fill).SetSizeDelta({0, 0});
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedAndRoundedAndOnlyChangesNotify) {
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    // The range is 0 to 10 here. NaN arrives while the value is 3 and still gives 0, and infinity
    // also gives 0, where 15 is clamped to 10.
    const Case cases[] = {
        {-5, false, 0},  {15, false, 10},           {3.3f, false, 3.3f},  {3.6f, true, 4},
        {3.4f, true, 3}, {std::nanf(""), false, 0}, {INFINITY, false, 0},
    };
    for (const Case& c : cases) {
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    }
    // The last case left the value at 0, which makes the next call a repeat.
    changes.clear();
    slider->SetValue(0);
    EXPECT_TRUE(changes.empty()) << "setting the same value again is no change";
    slider->SetValue(8);
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f) << "a lower maximum pulls the value down";
    EXPECT_EQ(changes, (std::vector<float>{8, 5}));
    slider->SetValueWithoutNotify(1);
    EXPECT_EQ(changes.size(), 2u);
    // 1 out of the lowered maximum of 5, which also shows that the silent setter stored its value.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(SliderTest, FillFollowsTheValueAndPressingSetsIt) {
    slider->SetValue(0.25f);
    const Rect fill = slider->fillRect->rectInParent();
    // A quarter of the 400 wide bar.
    EXPECT_NEAR(fill.width(), 100.0f, 1e-3f);
    // The bar spans x 340..740 on screen; pressing at 640 is three quarters along.
    Down({640, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move({390, 960});
    // (390 - 340) / 400 = 0.125: the value follows the finger while it stays down.
    EXPECT_NEAR(slider->value(), 0.125f, 1e-4f);
    Up({390, 960});
    slider->interactable = false;
    // This touch at the right end would otherwise set the value to 1.
    Tap({740, 960});
    EXPECT_NEAR(slider->value(), 0.125f, 1e-4f) << "a non-interactable slider ignores the touch";
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Image& box = CreateImage("Toggle", root(), {80, 80});
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    Image& check = CreateImage("Checkmark", box.transform(), {60, 60});
    toggle.graphic = &check;
    std::vector<bool> values;
    toggle.onValueChanged.Subscribe([&values](bool on) { values.push_back(on); });
    Frame();
    EXPECT_FALSE(check.enabled());
    Tap({540, 960});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    Tap({540, 960});
    // Two taps have left the toggle off. The silent setter turns it on, so SetIsOn(true) meets an
    // equal value and adds nothing to the list.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        Image& box = CreateImage("Name", root(), {600, 100});
        field = &box.gameObject().AddComponent<InputField>();
        Text& label = CreateText("Text", box.transform(), {600, 100}, "");
        field->textComponent = &label;
        Text& hint = CreateText("Placeholder", box.transform(), {600, 100}, "Your name");
        field->placeholder = &hint;
        field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
        // The hook is static and captures this, so the destructor replaces it with an empty one
        // before the vectors go away.
        InputField::SetKeyboardHook(
            {[this](const std::string& text) { opened.push_back(text); }, [this] { ++closed; }});
    }
    ~InputFieldTest() override { InputField::SetKeyboardHook({}); }

    InputField* field = nullptr;
    std::vector<std::string> changes, ended, opened;
    int closed = 0;
};

TEST_F(InputFieldTest, SettingTextNotifiesOnChangeAndKeepsTheLabelInStep) {
    field->SetText("Ada");
    field->SetText("Ada");
    // Silent for listeners, but the label and the placeholder still follow.
    field->SetTextWithoutNotify("Bob");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(field->textComponent->text(), "Bob");
    EXPECT_FALSE(field->placeholder->enabled());
    field->SetText("");
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, TextIsCutToTheLimitInCharactersAndHoldsNoControls) {
    field->SetCharacterLimit(3);
    // The three characters that remain take four bytes. The l after \xA9 is no hex digit, so the
    // escape ends where it should.
    field->SetText("h\xC3\xA9llo");  // "héllo": é is two bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    field->SetCharacterLimit(0);
    field->SetText("a\nb\tc\x7F");
    EXPECT_EQ(field->text(), "abc");
    field->SetText("\x80\x80z");
    EXPECT_EQ(field->text(), "z") << "stray continuation bytes cannot start the text";
    // The limit is still 0 from the earlier call, which means unlimited, so all eleven characters
    // are kept until the new limit of 6 cuts the stored text.
    field->SetText("longer name");
    field->SetCharacterLimit(6);
    EXPECT_EQ(field->text(), "longer");
}

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldThroughTheKeyboardHook) {
    field->SetText("Al");
    InputField::FeedText("x");
    EXPECT_EQ(field->text(), "Al") << "not focused yet";
    // Focusing opens the keyboard with the text the field already holds.
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(opened, (std::vector<std::string>{"Al"}));
    InputField::FeedText("i\xC3\xA9");
    EXPECT_EQ(field->text(), "Ali\xC3\xA9");
    InputField::FeedBackspace();
    EXPECT_EQ(field->text(), "Ali") << "backspace removes a whole character";
    InputField::FeedSubmit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ali"}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(changes.back(), "Ali");
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
    Tap({540, 960});
    InputField::FeedKeyboardText("Zed");
    // The field spans x 240 to 840 and y 910 to 1010, so this press lands outside it.
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zed"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(UiTest, DropdownOpensAListAndChoosingAnOptionSetsTheValue) {
    Image& box = CreateImage("Quality", root(), {300, 80});
    Dropdown& dropdown = box.gameObject().AddComponent<Dropdown>();
    dropdown.options = {{"Low", ""}, {"Mid", ""}, {"High", ""}};
    Text& caption = CreateText("Label", box.transform(), {300, 80}, "");
    dropdown.captionText = &caption;
    std::vector<int> values;
    dropdown.onValueChanged.Subscribe([&values](int v) { values.push_back(v); });
    Frame();
    EXPECT_EQ(caption.text(), "Low");

    Tap({540, 960});
    ASSERT_TRUE(dropdown.IsExpanded());
    // The list hangs below the box (bottom at y 920) in 80-high rows: "High" is the third.
    Tap({540, 920 - 80 * 2.5f});
    // 920 - 80 * 2.5 = 720 is the middle of the third row, which runs from 760 down to 680.
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text(), "High");
    EXPECT_EQ(values, (std::vector<int>{2}));

    Tap({540, 960});
    ASSERT_TRUE(dropdown.IsExpanded());
    Tap({1000, 1800});  // the blocker
    EXPECT_FALSE(dropdown.IsExpanded());
    // Closing through the blocker chooses nothing, so there is no second notification.
    EXPECT_EQ(values.size(), 1u);

    dropdown.SetValue(99);
    EXPECT_EQ(dropdown.value(), 2) << "clamped to the last option";
    dropdown.SetValue(-3);
    EXPECT_EQ(dropdown.value(), 0);
}

}  // namespace
}  // namespace engine::testing
