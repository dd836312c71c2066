/*
 * Builds a small fruit shop window for the tests to drive. The root view keeps one Stand as its
 * state and puts it in the environment, where the table, the order form and the price panel fetch
 * it in their body(). They do not call each other: a selection made in the table reaches the price
 * panel through the Stand. Accessibility identifiers give tests a stable way to find the controls.
 */
#include "platform/ui/web/tests/DemoApp.h"

#include "platform/ui/UI.h"

#include <algorithm>
#include <memory>

namespace platform::ui::web::demo {

namespace {

struct Fruit {
    std::string id;
    std::string name;
    int price = 0;
    bool operator==(const Fruit&) const = default;
};

// Shared by every view of one window, like an app's store.
struct Stand {
    // Declared first because every property below takes it in its initialiser.
    observation::Registrar registrar;
    // Sorted neither by name (Apple, Fig, Pear) nor by price (Fig, Pear, Apple), so sorting by
    // either moves rows.
    observation::Property<std::vector<Fruit>> fruits{
        registrar, {{"F3", "Pear", 30}, {"F1", "Apple", 120}, {"F2", "Fig", 5}}};
    // Holds an id and not a row number, so the selection stays on its fruit when the rows are
    // sorted.
    observation::Property<std::optional<std::string>> selected{registrar, std::nullopt};
    // Kept as the text the user typed, which need not be a number; PricePanel decides whether it
    // counts.
    observation::Property<std::string> discount{registrar, "0"};
    observation::Property<bool> express{registrar, false};
    observation::Property<std::string> size{registrar, "M"};
    observation::Property<std::string> note{registrar, ""};

    // Looks the selected id up on every call: "F1" gives 120. With nothing selected, or an id that
    // is not in the list, the price is 0.
    int basePrice() const {
        for (const auto& fruit : fruits.get()) {
            if (selected.get() == fruit.id) {
                return fruit.price;
            }
        }
        return 0;
    }
};

KeyPathComparator<Fruit> byName() {
    return {"name", [](const Fruit& a, const Fruit& b) { return a.name.compare(b.name); }};
}
KeyPathComparator<Fruit> byPrice() {
    // Negative when a is cheaper: Fig against Pear is 5 - 30 = -25, so Fig comes first.
    return {"price", [](const Fruit& a, const Fruit& b) { return a.price - b.price; }};
}

// Keeps the sort order as its own state but the rows in the Stand. A change of order sorts the
// stored list itself, so a fruit added later stays at the end until the order changes again.
struct FruitTable : View {
    Node body(Context& cx) const override {
        auto& stand = cx.environment<Stand>();
        auto order = cx.state("order", std::vector<KeyPathComparator<Fruit>>{byName()});
        bool compact = cx.horizontalSizeClass() == SizeClass::Compact;
        // The closures below outlive this call, so they capture a plain pointer; it stays good as
        // long as the Stand that the root view's state holds.
        auto* standPointer = &stand;
        // An empty optional passes through in both directions and means that no row is selected.
        auto selection = Binding<std::optional<std::string>>(
            [standPointer] { return standPointer->selected.get(); },
            [standPointer](std::optional<std::string> id) { standPointer->selected.set(id); });
        return VStack{
            Divider(),
            Table<Fruit>({
                             .rows = stand.fruits.get(),
                             .id = [](const Fruit& fruit) { return fruit.id; },
                             .selection = selection,
                             .sortOrder = order.binding(),
                             .columns = {{"Fruit", byName(),
                                          [compact](const Fruit& fruit) -> Node {
                                              // In compact width the first column carries the
                                              // price as well, as in "Pear 30 ct" with the price
                                              // in the secondary style. Otherwise it shows the
                                              // name alone and leaves the price to its own column.
                                              if (!compact) {
                                                  return Text(fruit.name);
                                              }
                                              return HStack{
                                                  Text(fruit.name).lineLimit(1), Spacer(),
                                                  Text(std::to_string(fruit.price) + " ct")
                                                      .foregroundStyle(ShapeStyle::Secondary)};
                                          }},
                                         {"ID", std::nullopt,
                                          [](const Fruit& fruit) { return Text(fruit.id); }},
                                         {"Price", byPrice(),
                                          [](const Fruit& fruit) {
                                              return Text(std::to_string(fruit.price) + " ct");
                                          },
                                          ColumnAlignment::Numeric}},
                         })
                .accessibilityIdentifier("Fruits")
                .onChange(order.get(),
                          [standPointer](const auto&, const auto& now) {
                              // Sorts a copy and stores the whole list through set(), so the
                              // change goes through the property.
                              standPointer->fruits.set(sorted(standPointer->fruits.get(), now));
                          }),
        };
    }
};

// Its controls hold no values of their own: each binding reads and writes a Stand property, so
// what was entered does not depend on this view's state.
struct OrderForm : View {
    Node body(Context& cx) const override {
        auto& stand = cx.environment<Stand>();
        auto* s = &stand;
        auto note = Binding<std::string>([s] { return s->note.get(); },
                                         [s](std::string text) { s->note.set(std::move(text)); });
        auto express =
            Binding<bool>([s] { return s->express.get(); }, [s](bool on) { s->express.set(on); });
        auto size = Binding<std::string>([s] { return s->size.get(); },
                                         [s](std::string value) { s->size.set(std::move(value)); });
        // The picker stores the tag and not the label, so the initial "M" stands for Medium. The
        // echo line reads the note back from the Stand, which lets a test see that typed text
        // arrived. The send button is permanently disabled and has an empty action.
        return VStack(HorizontalAlignment::Leading, std::nullopt,
                      {Picker<std::string>("Size", size,
                                           {Text("Small").tag(std::string("S")),
                                            Text("Medium").tag(std::string("M")),
                                            Text("Large").tag(std::string("L"))})
                           .accessibilityIdentifier("Size"),
                       TextField("Note", note).accessibilityIdentifier("Note"),
                       Text("Note: " + stand.note.get()).accessibilityIdentifier("NoteEcho"),
                       Toggle("Express delivery", express).accessibilityIdentifier("Express"),
                       Button("Send order", [] {}).disabled(true).accessibilityIdentifier("Send"),
                       Spacer(0)})
            .padding(Edges::Horizontal);
    }
};

// Works the final price out anew in each body() from the selected fruit and the discount text; the
// result is not stored. Apple at 120 with a discount of 5 gives 120 - 600 / 100 = 114. The
// division drops fractions, so Pear at 30 gives 30 - 150 / 100 = 29.
struct PricePanel : View {
    Node body(Context& cx) const override {
        auto& stand = cx.environment<Stand>();
        auto* s = &stand;
        int base = stand.basePrice();
        int discount = 0;
        const std::string& text = stand.discount.get();
        // Accepts one to three digits. An empty text, "-5", "1.5" or "1000" is not whole and
        // leaves the discount at 0. The check also keeps std::stoi from throwing, as it sees
        // digits only and at most 999.
        bool whole =
            !text.empty() && text.size() < 4 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (whole) {
            discount = std::stoi(text);
        }
        // Stores whatever is typed, unchecked, so a half-finished entry is not rewritten under the
        // user's hands.
        auto discountText =
            Binding<std::string>([s] { return s->discount.get(); },
                                 [s](std::string value) { s->discount.set(std::move(value)); });
        // The base and final price are text fields over constant bindings and disabled, so they
        // show a value but have nowhere to write one. Only the discount field and its button
        // change the Stand.
        return Grid{
            GridRow{
                Text("Base price").fixedSize().gridColumnAlignment(HorizontalAlignment::Leading),
                TextField("Base price",
                          Binding<std::string>::constant(std::to_string(base) + " ct"))
                    .disabled(true)
                    .accessibilityIdentifier("BasePrice")
                    .gridColumnAlignment(HorizontalAlignment::Trailing),
                EmptyCell().gridColumnAlignment(HorizontalAlignment::Trailing)},
            GridRow{Text("Discount").fixedSize(),
                    TextField("Discount", discountText)
                        .keyboardType(KeyboardType::DecimalPad)
                        .frame({.width = 40})
                        .accessibilityIdentifier("Discount"),
                    Button("-5%",
                           [s, whole, discount] {
                               // Adds 5 to the number seen when this body was built, so "0"
                               // becomes "5". If the text is not a whole number the button leaves
                               // it alone.
                               if (whole) {
                                   s->discount.set(std::to_string(discount + 5));
                               }
                           })
                        .buttonStyle(ButtonStyle::Bordered)
                        .controlSize(ControlSize::Small)
                        .accessibilityIdentifier("DiscountButton")},
            Divider(),
            GridRow{
                Text("Final price").fixedSize(),
                TextField("Final price", Binding<std::string>::constant(
                                             std::to_string(base - base * discount / 100) + " ct"))
                    .disabled(true)
                    .accessibilityIdentifier("FinalPrice")}
                .font(Font::body().weightBold())
                .foregroundStyle(ShapeStyle::Accent),
        }
            .multilineTextAlignment(HorizontalAlignment::Trailing)
            .labelsHidden()
            .padding(10)
            .background(ShapeStyle::SystemBackground, IgnoresSafeArea::All)
            .clipShape(RoundedRectangle{10, CornerStyle::Continuous})
            .padding(10);
    }
};

struct HelpSheet : View {
    Node body(Context& cx) const override {
        // Captured by value in the button's action, which runs after this body has returned.
        auto dismiss = cx.dismiss();
        return NavigationStack(
            VStack(
                HorizontalAlignment::Leading, 15,
                {HStack(VerticalAlignment::Top, 15,
                        {Image("car.circle.fill").font(Font::largeTitle()),
                         Text("Fruit Stand 1.0\nPick a fruit, set a discount, send the order.")}),
                 Button("Close", [dismiss] { dismiss(); }).accessibilityIdentifier("CloseHelp"),
                 Spacer()})
                .padding()
                .navigationTitle("Help")
                .navigationBarTitleDisplayMode(TitleDisplayMode::Inline));
    }
};

// Serves both as the tag of each tab and as the type of the selection state, so the two must use
// the same values.
enum class Tab { Fruits, Order };

// Owns the window's state and lays out its frame. The price panel sits beside the TabView and not
// inside a tab, so it belongs to both tabs. The help button only sets showHelp; the sheet is bound
// to the same state.
struct DemoRoot : View {
    Node body(Context& cx) const override {
        // A shared pointer, so the environment and the add button's action can hold the same Stand
        // as the state does.
        auto stand = cx.stateWith<std::shared_ptr<Stand>>("stand", [] {
                           return std::make_shared<Stand>();
                       }).get();
        auto tab = cx.state("tab", Tab::Fruits);
        auto showHelp = cx.state("showHelp", false);
        return NavigationStack(
                   VStack{
                       TabView<Tab>(
                           tab.binding(),
                           {Node(FruitTable{}).tabItem(Label("Fruits", "car.2")).tag(Tab::Fruits),
                            Node(OrderForm{})
                                .tabItem(Label("Order", "shippingbox"))
                                .tag(Tab::Order)}),
                       Node(PricePanel{})
                           .frame({.maxWidthInfinity = true})
                           .background(ShapeStyle::SystemGroupedBackground, IgnoresSafeArea::All)}
                       .navigationTitle("Fruit Stand")
                       .navigationBarTitleDisplayMode(TitleDisplayMode::Inline)
                       .toolbar({Button(Label("Help", "questionmark.circle"),
                                        [showHelp] { showHelp.set(true); }),
                                 Button(Label("Add", "plus"),
                                        [stand] {
                                            // Copies the list, extends the copy and sets it back
                                            // whole, because the property is changed through
                                            // set().
                                            auto fruits = stand->fruits.get();
                                            // The new id comes from the count: with three fruits
                                            // the next is "F4". Ids stay distinct because the
                                            // start list uses F1 to F3 and nothing here removes a
                                            // fruit.
                                            fruits.push_back(
                                                {"F" + std::to_string(fruits.size() + 1), "Kiwi",
                                                 45});
                                            stand->fruits.set(fruits);
                                        })})
                       .sheet(showHelp.binding(), [] { return HelpSheet{}; }))
            .environment(stand);
    }
};

} // namespace

// Creates no Stand itself; that happens when the root's body runs, so separate windows do not
// share fruits or discounts.
Node makeDemoApp() {
    return DemoRoot{};
}

} // namespace platform::ui::web::demo
