/*
 * Checks how a form's sections appear in the element tree and how disabling a section reaches the
 * controls inside. One view holds a name field in a section that is disabled while a flag is set,
 * and the switch for that flag in a second section. The test reads the locked state first, then
 * unlocks it through the switch and types into the field.
 */
#include "platform/ui/Form.h"

#include "platform/ui/UI.h"
#include "platform/ui/testing/App.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;
using ui::testing::App;

namespace {

class Profile : public ui::View {
public:
    ui::Node body(ui::Context& cx) const override {
        auto locked = cx.state("locked", true);
        auto name = cx.state("name", std::string("Ada"));
        return ui::ScrollView(ui::Form{
            ui::Section(
                "Person",
                {ui::LabeledContent(
                    "Name", ui::TextField("Name", name.binding()).accessibilityIdentifier("name"))})
                .disabled(locked.get()),
            ui::Section({ui::Toggle("Locked", locked.binding())}),
        });
    }
};

TEST(Form, SectionsShowTheirHeaderAndADisabledSectionDisablesItsControls) {
    App app{Profile()};
    EXPECT_EQ(app.descendants(ui::Role::Form).count(), 1u);
    auto section = app.descendants(ui::Role::Section, "Person");
    EXPECT_EQ(section.fact("kind"), std::nullopt) << "the role says it";
    EXPECT_EQ(section.descendants(ui::Role::Heading).label(), "Person");
    // A labeled content has no role of its own: it appears as an HStack labelled "Name", and the
    // "kind" fact tells it from an ordinary stack.
    EXPECT_EQ(app.descendants(ui::Role::HStack, "Name").fact("kind"), "labeledContent");
    EXPECT_FALSE(app.element("name").isEnabled());
    EXPECT_EQ(app.element("name").value(), "Ada");

    // The switch sits outside the section it locks; inside, it would be disabled together with the
    // field. Unlocking must come before typing.
    app.switches("Locked").setOn(false);
    app.element("name").typeText("!");
    EXPECT_EQ(app.element("name").value(), "Ada!");
    EXPECT_EQ(app.descendants(ui::Role::Heading).count(), 1u) << "a section without header";
}

} // namespace
