/*
 * Shows StatisticsView in a harness and checks its table against the shared state: the selected
 * vehicle decides which order record is displayed, and sorting a column reorders that record
 * itself. Tests that need a selection call show() first and change the state afterwards, so the
 * view has to pick up later changes. column() reads what the table displays and storedWeeks() what
 * the store holds, which lets a test compare the two.
 */
#include "configurator/StatisticsView.h"

#include "configurator/tests/ScreenHarness.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class Statistics : public ScreenHarness {
protected:
    // Weeks 3, 1 and 2 of Civetta, in that order, and a record of another vehicle.
    void addFigures() {
        // The V2 record comes first and also has a week 1, so a view that simply took the first
        // record would show the amount 99.
        entities().orderStatistics = {
            OrderStat{Vehicle::Id{"V2"}, {OrderStat::Item(1, 99)}},
            OrderStat{Vehicle::Id{"V1"},
                      {OrderStat::Item(3, 12), OrderStat::Item(1, 40), OrderStat::Item(2, 5)}},
        };
        state().setSelectedVehicleId(Vehicle::Id{"V1"});
    }

    std::vector<int64_t> storedWeeks() {
        std::vector<int64_t> weeks;
        // Index 1 is the V1 record stored by addFigures(), which must have run before; at() throws
        // when there is no second record.
        for (const auto& item : entities().orderStatistics.get().at(1).items) {
            weeks.push_back(item.weekNumber);
        }
        return weeks;
    }

    std::vector<std::string> column(const char* title) {
        std::vector<std::string> values;
        for (const auto& field : window_->tables().textFields(title).all()) {
            values.push_back(field.value);
        }
        return values;
    }
};

TEST_F(Statistics, NothingSelectedShowsThePlaceholderAndNoTable) {
    auto& app = show(StatisticsView());
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Statistics – Nothing selected");
    EXPECT_TRUE(app.element("Statistics").staticTexts("No vehicle selected").exists());
    EXPECT_EQ(app.tables().count(), 0u);
}

TEST_F(Statistics, ASelectedVehicleWithoutARecordShowsAnEmptyTable) {
    auto& app = show(StatisticsView());
    state().setSelectedVehicleId(Vehicle::Id{"V3"});
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Statistics – Aurelio");
    EXPECT_EQ(app.element("Statistics").textFields("Selected Vehicle").value(), "Aurelio");
    EXPECT_EQ(app.tables().rows().count(), 0u);
}

TEST_F(Statistics, HeadersSortBothWaysAndTheOrderIsWrittenBackToTheRecord) {
    auto& app = show(StatisticsView());
    addFigures();
    EXPECT_EQ(column("Week"), (std::vector<std::string>{"3", "1", "2"})) << "the record's order";

    // The amounts 12, 40 and 5 belong to weeks 3, 1 and 2; in ascending order they read 5, 12, 40,
    // which puts the stored weeks at 2, 3, 1.
    app.tables().sortBy("Ordered Amount");
    EXPECT_EQ(column("Ordered Amount"), (std::vector<std::string>{"5", "12", "40"}));
    EXPECT_EQ(storedWeeks(), (std::vector<int64_t>{2, 3, 1}));
    app.tables().sortBy("Ordered Amount");
    EXPECT_EQ(column("Ordered Amount"), (std::vector<std::string>{"40", "12", "5"}));
    // Changing to another column starts ascending again, although the amounts were left
    // descending.
    app.tables().sortBy("Week");
    EXPECT_EQ(column("Week"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(entities().orderStatistics.get().at(0).items.size(), 1u) << "other records untouched";
}

TEST_F(Statistics, CompactRowsShowWeekAndAmountInTheFirstColumn) {
    auto& app = show(StatisticsView(), ui::SizeClass::Compact);
    addFigures();
    auto first = app.tables().rows().at(0);
    EXPECT_TRUE(first.staticTexts("Week 3").exists()) << app.dump();
    EXPECT_TRUE(first.staticTexts("Amount: 12").exists());
    EXPECT_EQ(app.tables().get().children.at(0).children.size(), 1u) << "one column header";
}

} // namespace
