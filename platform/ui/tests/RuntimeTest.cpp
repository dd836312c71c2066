// The runtime's update model: state by structural identity, per-view invalidation, reactions that
// run until the screen settles, and the environment.
#include "platform/ui/UI.h"
#include "platform/ui/testing/App.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;
namespace obs = platform::observation;
using ui::testing::App;

namespace {

// The observable model that views below look up in the environment by its type. `registrar` comes
// first because both properties are constructed from it and members initialise in declaration
// order.
struct Shared {
    obs::Registrar registrar;
    obs::Property<int> first{registrar, 0};
    obs::Property<int> second{registrar, 0};
};

// Calling get() while the body runs is what ties this view to `first`; a later write to `second`
// leaves it alone.
struct ReadsFirst : ui::View {
    ui::Node body(ui::Context& cx) const override {
        return ui::Text(std::to_string(cx.environment<Shared>().first.get()))
            .accessibilityIdentifier("first");
    }
};

struct ReadsSecond : ui::View {
    ui::Node body(ui::Context& cx) const override {
        return ui::Text(std::to_string(cx.environment<Shared>().second.get()))
            .accessibilityIdentifier("second");
    }
};

struct Both : ui::View {
    ui::Node body(ui::Context&) const override { return ui::VStack{ReadsFirst{}, ReadsSecond{}}; }
};

// The tests pass a copy of their shared_ptr and keep their own, so they can write to the very
// object the views read after the app is built.
ui::Node withShared(ui::Node content, std::shared_ptr<Shared> shared) {
    return content.environment(std::move(shared));
}

TEST(ObservationTracking, WritingAPropertyReevaluatesOnlyTheViewsThatReadIt) {
    auto shared = std::make_shared<Shared>();
    App app(withShared(Both{}, shared));
    // Building the App already displays the tree, so the counts of that first pass are cleared to
    // leave just what the write causes.
    app.window().resetStatistics();

    shared->first = 5;
    app.window().settle();

    const auto& stats = app.window().statistics();
    // A total of one, together with the entry for ReadsFirst, rules out an evaluation of Both or
    // ReadsSecond.
    EXPECT_EQ(stats.bodyEvaluations, 1u);
    EXPECT_EQ(stats.evaluationsByView.count("ReadsFirst"), 1u);
    EXPECT_EQ(app.element("first").label(), "5");
    EXPECT_EQ(app.element("second").label(), "0");
}

TEST(ObservationTracking, AParentThatDoesNotReadAPropertyIsNotInvalidatedByIt) {
    auto shared = std::make_shared<Shared>();
    App app(withShared(Both{}, shared));
    app.window().resetStatistics();
    shared->second = 1;
    app.window().settle();
    // Both creates the two readers but calls no get() itself, so the single evaluation counted
    // below belongs to ReadsSecond.
    EXPECT_EQ(app.window().statistics().evaluationsByView.count("Both"), 0u);
    EXPECT_EQ(app.window().statistics().bodyEvaluations, 1u);
}

// A counter whose state must survive its parent's re-evaluation.
struct Counter : ui::View {
    ui::Node body(ui::Context& cx) const override {
        // The 0 is just the starting value; later evaluations get back what was stored under
        // "count". The button captures the handle by value, because its action runs after this
        // body has returned.
        auto count = cx.state("count", 0);
        return ui::VStack{
            ui::Text(std::to_string(count.get())).accessibilityIdentifier("count"),
            ui::Button("Add", [count] { count.set(count.get() + 1); }),
        };
    }
};

struct CounterHost : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto shown = cx.state("shown", true);
        auto shared = cx.environment<Shared>().first.get(); // re-evaluated on every write
        std::vector<ui::Node> children{ui::Text(std::to_string(shared)),
                                       ui::Toggle("Shown", shown.binding())};
        // Turning the toggle off takes Counter out of the tree, which is what ends the life of its
        // state.
        if (shown.get()) {
            children.push_back(Counter{});
        }
        return ui::VStack(children);
    }
};

TEST(ViewState, SurvivesReevaluationOfTheParentAndIsDroppedWhenTheViewLeaves) {
    auto shared = std::make_shared<Shared>();
    App app(withShared(CounterHost{}, shared));
    app.buttons("Add").tap();
    app.buttons("Add").tap();
    EXPECT_EQ(app.element("count").label(), "2");

    // The body builds a new Counter value here, yet the label stays at 2, since the count is held
    // for the view's place in the tree and not in the C++ object.
    shared->first = 7; // the parent runs its body again
    app.window().settle();
    EXPECT_EQ(app.element("count").label(), "2");

    app.switches("Shown").setOn(false);
    EXPECT_FALSE(app.element("count").exists());
    // The Counter that comes back is a new arrival at the same place and starts from 0, not from
    // the earlier 2.
    app.switches("Shown").setOn(true);
    EXPECT_EQ(app.element("count").label(), "0");
}

// A child that compares equal to its previous value is not evaluated again.
struct Row : ui::View {
    explicit Row(int value) : number(value) {}
    int number;
    // Equality must cover whatever the body shows. A field that is displayed but not compared
    // would leave an old text on screen when it changes.
    bool operator==(const Row& other) const { return number == other.number; }
    ui::Node body(ui::Context&) const override { return ui::Text(std::to_string(number)); }
};

struct Rows : ui::View {
    ui::Node body(ui::Context& cx) const override {
        int count = cx.environment<Shared>().first.get();
        std::vector<ui::Node> rows;
        for (int i = 0; i < count; ++i) {
            // The id ties a row to its index, so row 2 of one pass is matched with row 2 of the
            // next and the two can be compared.
            rows.push_back(ui::Node(Row(i)).id(std::to_string(i)));
        }
        return ui::VStack(rows);
    }
};

TEST(ViewIdentity, EqualChildrenAreReusedAndOnlyNewOnesAreEvaluated) {
    auto shared = std::make_shared<Shared>();
    // Set before the App exists, so the first display already has rows 0, 1 and 2.
    shared->first = 3;
    App app(withShared(Rows{}, shared));
    app.window().resetStatistics();
    shared->first = 4;
    app.window().settle();
    EXPECT_EQ(app.window().statistics().evaluationsByView.at("Rows"), 1u);
    // Rows builds Row(0) to Row(3) again. The first three equal their predecessors and are reused,
    // so Row(3) accounts for the one evaluation, while four texts are on screen.
    EXPECT_EQ(app.window().statistics().evaluationsByView.at("Row"), 1u);
    EXPECT_EQ(app.staticTexts().count(), 4u);
}

// Keeps `second` equal to twice `first`, through an on-change reaction.
struct Doubler : ui::View {
    // Passing first.get() to onChange makes this body depend on `first` as well as on `second`. A
    // write of 5 to `first` evaluates the body, the changed value starts the reaction, the
    // reaction writes 10 to `second`, and that write calls for another pass, which shows "10". The
    // lambda holds a reference to the shared object, so that object must outlive the reaction.
    ui::Node body(ui::Context& cx) const override {
        auto& shared = cx.environment<Shared>();
        return ui::Text(std::to_string(shared.second.get()))
            .accessibilityIdentifier("doubled")
            .onChange(shared.first.get(),
                      [&shared](const int&, const int& now) { shared.second = now * 2; });
    }
};

TEST(Reactions, OnChangeRunsAfterAChangeButNotOnFirstDisplay) {
    auto shared = std::make_shared<Shared>();
    shared->first = 4;
    App app(withShared(Doubler{}, shared));
    // `first` is already 4 here, but a first display has no earlier value to differ from. Had the
    // reaction run, the label would be "8".
    EXPECT_EQ(app.element("doubled").label(), "0");
    shared->first = 5;
    app.window().settle();
    EXPECT_EQ(app.element("doubled").label(), "10");
}

TEST(Reactions, OnChangeGetsTheOldAndTheNewValue) {
    auto shared = std::make_shared<Shared>();
    std::vector<std::pair<int, int>> seen;
    struct Watcher : ui::View {
        // The view holds a pointer to the test's vector, so copies of the view still record into
        // the same place.
        explicit Watcher(std::vector<std::pair<int, int>>* out) : seen(out) {}
        std::vector<std::pair<int, int>>* seen;
        ui::Node body(ui::Context& cx) const override {
            // Capturing the member directly would capture `this`, and the reaction could then
            // outlive the view object it points into. The local copy leaves the lambda with just
            // the pointer to the vector.
            auto* out = seen;
            return ui::Text("w").onChange(
                cx.environment<Shared>().first.get(),
                [out](const int& was, const int& now) { out->emplace_back(was, now); });
        }
    };
    App watched(withShared(Watcher(&seen), shared));
    shared->first = 3;
    watched.window().settle();
    shared->first = 3; // written, but equal: no reaction
    watched.window().settle();
    shared->first = 8;
    watched.window().settle();
    // The initial 0 adds no entry of its own; it appears as the old value of the first pair. The
    // second pair starts at 3 because the equal write in between left the remembered value as it
    // was.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3}, {3, 8}}));
}

struct Appearing : ui::View {
    explicit Appearing(int* counter) : appearances(counter) {}
    int* appearances;
    ui::Node body(ui::Context& cx) const override {
        auto shown = cx.state("shown", true);
        // Copied to a local for the same reason as in Watcher: the action must not depend on this
        // view object still existing.
        auto* counter = appearances;
        return ui::VStack{
            ui::Toggle("Shown", shown.binding()),
            shown.get() ? ui::Text("child").onAppear([counter] { ++*counter; }) : ui::Node(),
        };
    }
};

TEST(Reactions, OnAppearRunsWhenAnElementAppearsAndAgainWhenItReappears) {
    int appearances = 0;
    App app{Appearing(&appearances)};
    EXPECT_EQ(appearances, 1);
    // The toggle starts on, so the child stays in the tree and does not count as appearing again.
    app.switches("Shown").setOn(true); // no change
    EXPECT_EQ(appearances, 1);
    app.switches("Shown").setOn(false);
    app.switches("Shown").setOn(true);
    // Switching off adds nothing; the second appearance comes from switching on again.
    EXPECT_EQ(appearances, 2);
}

struct Runaway : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto& shared = cx.environment<Shared>();
        // The reaction writes the value it watches. A write of 1 leads to 2, which is again a
        // change and leads to 3, so no pass ends with the value at rest and the update loop itself
        // has to give up.
        return ui::Text("runaway").onChange(shared.first.get(),
                                            [&shared] { shared.first = shared.first.peek() + 1; });
    }
};

TEST(Reactions, AReactionThatNeverSettlesRaisesAnErrorNamingTheView) {
    auto shared = std::make_shared<Shared>();
    // This can stay outside the try block because a first display does not run the reaction; the
    // loop begins with the write below and is met in settle().
    App app(withShared(Runaway{}, shared));
    shared->first = 1;
    try {
        app.window().settle();
        FAIL() << "expected the update loop to be stopped";
    } catch (const ui::UpdateLoopError& error) {
        EXPECT_NE(std::string(error.what()).find("Runaway"), std::string::npos) << error.what();
    }
}

struct NeedsShared : ui::View {
    ui::Node body(ui::Context& cx) const override {
        return ui::Text(std::to_string(cx.environment<Shared>().first.get()));
    }
};

TEST(Environment, AMissingObjectIsAClearErrorNamingTypeAndView) {
    try {
        // The body runs during construction, so the failed lookup surfaces here and the App has to
        // be created inside the try block.
        App app(NeedsShared{});
        FAIL() << "expected an error";
    } catch (const std::logic_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("Shared"), std::string::npos) << message;
        EXPECT_NE(message.find("NeedsShared"), std::string::npos) << message;
    }
}

struct SizeReader : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto size = cx.horizontalSizeClass();
        // The size class is optional, so the unset case is tested before the value is
        // dereferenced.
        return ui::Text(!size                             ? "none"
                        : *size == ui::SizeClass::Compact ? "compact"
                                                          : "regular")
            .accessibilityIdentifier("size");
    }
};

TEST(Environment, TheHostsSizeClassReachesEveryViewAndChangesReevaluateThem) {
    App app(ui::VStack{SizeReader{}}, {.horizontalSizeClass = ui::SizeClass::Compact});
    EXPECT_EQ(app.element("size").label(), "compact");
    // The label is checked directly after this call with no settle() between, so the call has to
    // bring the screen up to date itself.
    app.setHorizontalSizeClass(ui::SizeClass::Regular);
    EXPECT_EQ(app.element("size").label(), "regular");
    app.setHorizontalSizeClass(std::nullopt);
    EXPECT_EQ(app.element("size").label(), "none");
}

TEST(Environment, DisabledReachesDescendantsAndTheirActionsAreRefused) {
    int taps = 0;
    // The modifier sits on the outer stack while the button is two levels down, so the test passes
    // only if the flag is inherited.
    App app(ui::VStack{ui::HStack{ui::Button("Go", [&taps] { ++taps; })}}.disabled(true));
    EXPECT_FALSE(app.buttons("Go").isEnabled());
    // The refusal is an exception and not a silent no-op; the count below shows that the action
    // did not run either.
    EXPECT_THROW(app.buttons("Go").tap(), ui::testing::QueryError);
    EXPECT_EQ(taps, 0);
}

TEST(Localization, LiteralTextsAreLookedUpAndStringsAreShownAsTheyAre) {
    ui::WindowOptions options;
    // Keys without a translation come back unchanged, so a text that is looked up in vain still
    // shows its key.
    options.localize = [](const std::string& key) {
        return key == "Base price" ? std::string("Grundpreis") : key;
    };
    // Both texts hold the same characters and differ only in argument type: the literal is a key
    // to translate, the std::string is data. A name typed by a user must not be translated by
    // accident.
    App app(ui::VStack{ui::Text("Base price"), ui::Text(std::string("Base price"))}, options);
    EXPECT_EQ(app.staticTexts().labels(), (std::vector<std::string>{"Grundpreis", "Base price"}));
}

} // namespace

namespace {

struct Plain : ui::View {
    ui::Node body(ui::Context&) const override { return ui::Text("plain"); }
};
struct Defaulted : ui::View {
    int value = 0;
    // A defaulted comparison also compares the ui::View base, which therefore has to be comparable
    // itself, or this operator would be deleted.
    bool operator==(const Defaulted&) const = default;
    ui::Node body(ui::Context&) const override { return ui::Text("defaulted"); }
};

TEST(ViewIdentity, OnlyViewsWithTheirOwnEqualityCountAsComparable) {
    // Plain declares no comparison. The concept must not accept one that comes from the base,
    // because two different views would then pass as equal and a needed evaluation would be
    // skipped.
    static_assert(!ui::ComparableView<Plain>);
    static_assert(ui::ComparableView<Defaulted>);
    // Without an equality of its own, even a pair of identical views counts as different, which
    // costs an evaluation but keeps the screen right.
    EXPECT_FALSE(ui::AnyView(Plain{}).equals(ui::AnyView(Plain{})));
    EXPECT_TRUE(ui::AnyView(Defaulted{}).equals(ui::AnyView(Defaulted{})));
}

} // namespace
