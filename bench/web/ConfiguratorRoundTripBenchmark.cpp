// What the configurator's web window costs as its catalogue grows: opening a window (time and page
// size) at 100, 1,000 and 10,000 vehicles, and two events over loopback HTTP (a keystroke in the
// discount field, a tap on a vehicle row) with 10,000 vehicles and accessories against the same
// with 10 and 10, in both widths. An event's cost should follow what it changes, not the page.
#include "bench/support/SyntheticCatalogue.h"
#include "configurator/iOS_VelmoraApp.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/web/Server.h"
#include "platform/ui/web/tests/TestClient.h"
#include "testsupport/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace web = platform::ui::web;
using nlohmann::json;
using web::testing::TestClient;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int warmUp = 3;
// An odd count gives the median a true middle value: index 7 of 15 here, index 1 of 3 for the
// openings.
constexpr int samples = 15;
constexpr int openings = 3;

// Never returns, so callers can go on to use the values they have just checked.
[[noreturn]] void fail(const std::string& what) {
    std::cerr << "configurator round trip: " << what << '\n';
    std::exit(1);
}

// A bundle folder per catalogue size, all under one temporary folder.
class Bundles {
public:
    // root_ is built from folder_'s path, so folder_ has to stay declared before it.
    Bundles() : root_(folder_.path()) {}

    // Makes the bundle with this catalogue the main bundle; windows opened next read it.
    void use(int vehicles, int accessories) {
        // Both counts make up the folder name, for example "10000-10000", so different sizes never
        // share a folder.
        fs::path folder = root_ / (std::to_string(vehicles) + "-" + std::to_string(accessories));
        // Files are written only the first time a size is asked for; later calls just switch the
        // main bundle back to the existing folder.
        if (!fs::exists(folder)) {
            fs::create_directory(folder);
            std::ofstream(folder / "velmora.json")
                << bench::syntheticCatalogue(vehicles, accessories).dump();
            for (const char* resource : {"en.lproj", "de.lproj", "SystemImages"}) {
                fs::copy(fs::path(VELMORA_RESOURCES_DIR) / resource, folder / resource);
            }
        }
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder));
    }

    // The store lies beside the bundle folders, not in one of them, so switching catalogues leaves
    // it as it is.
    fs::path store() const { return root_ / "default.store"; }

private:
    testsupport::TemporaryFolder folder_{"velmora-web-bench"};
    fs::path root_;
};

// Takes a copy because sorting reorders it. The list must not be empty; an even count gives the
// upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Searches depth first and returns the first match, or null. The pointer leads into the caller's
// tree, so that tree must outlive it. Every element visited needs both "identifier" and
// "children", since a const lookup cannot add a missing key.
const json* findElement(const json& element, const std::string& identifier) {
    if (element["identifier"] == identifier) {
        return &element;
    }
    for (const auto& child : element["children"]) {
        if (const json* found = findElement(child, identifier)) {
            return found;
        }
    }
    return nullptr;
}

// Wall-clock time of one request, with the size of the page's HTML for an opening or of the whole
// response body for an event.
struct Measure {
    double micros = 0;
    double bytes = 0;
};

// One browser window on the server, driven over HTTP as the page drives it.
class Page {
public:
    Page(TestClient& client, int width) : client_(client) {
        auto start = Clock::now();
        auto response = client_.post("/api/windows", json{{"width", width}}.dump());
        // The clock stops before the answer is parsed, so the client's JSON work is not counted.
        opening_.micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (response.status != 201) {
            fail("the window did not open");
        }
        json page = json::parse(response.body);
        opening_.bytes = static_cast<double>(page["html"].get<std::string>().size());
        revision_ = page["revision"];
        // Later requests for this window carry this token, and the closing one in the destructor
        // does too.
        headers_ = {{"X-Window-Token", page["token"].get<std::string>()}};
        base_ = "/api/windows/" + page["id"].get<std::string>();
    }
    // Closes the window on the server when the Page goes out of scope, outside the measured times.
    // The client is held by reference and must still exist then.
    ~Page() { client_.post(base_ + "/close", "{}", headers_); }

    Measure opening() const { return opening_; }

    json tree() {
        auto response = client_.get(base_ + "/tree", headers_);
        if (response.status != 200) {
            fail("no tree");
        }
        return json::parse(response.body)["tree"];
    }

    // Takes the event by value because it adds the current revision to it. Each answer brings the
    // revision for the next event, so the events of one page must go out one after another.
    Measure send(json event) {
        event["revision"] = revision_;
        auto start = Clock::now();
        auto response = client_.post(base_ + "/events", event.dump(), headers_);
        double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (response.status != 200) {
            fail("event refused (" + std::to_string(response.status) + "): " + response.body);
        }
        revision_ = json::parse(response.body)["revision"];
        return {micros, static_cast<double>(response.body.size())};
    }

private:
    TestClient& client_;
    web::testing::Headers headers_;
    std::string base_;
    uint64_t revision_ = 0;
    Measure opening_;
};

// Time and size get their medians separately, so the pair need not come from the same request.
Measure medianOf(const std::vector<Measure>& measures) {
    std::vector<double> times;
    std::vector<double> sizes;
    for (const auto& m : measures) {
        times.push_back(m.micros);
        sizes.push_back(m.bytes);
    }
    return {median(times), median(sizes)};
}

// Calls the event with 0 to 2 unmeasured, then with 0 to 14 for the samples; the index starts
// again at 0 in between.
template <class Event>
Measure repeat(Event event) {
    for (int i = 0; i < warmUp; ++i) {
        event(i);
    }
    std::vector<Measure> measures;
    for (int i = 0; i < samples; ++i) {
        measures.push_back(event(i));
    }
    return medianOf(measures);
}

// Types "1" and "12" in turn into the discount field of a window with a vehicle chosen.
Measure discountKeystroke(Page& page) {
    // Must stay alive as long as table and field are used, because both point into it.
    json tree = page.tree();
    const json* table = findElement(tree, "Vehicle");
    const json* field = findElement(tree, "DiscountValue");
    if (table == nullptr || field == nullptr || table->at("children").size() < 3) {
        fail("no vehicle table or discount field");
    }
    // Chooses the third row through send, which also moves the page's revision on; the measure it
    // returns is dropped.
    page.send({{"action", "tap"}, {"key", table->at("children")[2]["key"]}});
    // Read from the tree fetched before the tap, so the keystrokes rely on the field keeping its
    // key through that update.
    std::string key = (*field)["key"];
    return repeat([&](int i) {
        return page.send({{"action", "setText"}, {"key", key}, {"text", i % 2 ? "12" : "1"}});
    });
}

// Taps two vehicle rows in turn: each tap changes two rows' selection and the calculator.
Measure vehicleTap(Page& page) {
    json tree = page.tree();
    const json* table = findElement(tree, "Vehicle");
    if (table == nullptr || table->at("children").size() < 3) {
        fail("no vehicle table");
    }
    std::string first = table->at("children")[1]["key"];
    std::string second = table->at("children")[2]["key"];
    return repeat([&](int i) {
        // Odd indexes tap the second row, even ones the third, so neighbouring indexes move the
        // selection.
        return page.send({{"action", "tap"}, {"key", i % 2 ? first : second}});
    });
}

// Only labels the output: 390 prints as compact and 1024 as regular, while the server is sent the
// width itself.
const char* widthName(int width) {
    return width < 700 ? "compact" : "regular";
}

} // namespace

int main() {
    platform::foundation::Locale::setCurrent(platform::foundation::Locale("en_US"));
    Bundles bundles;
    // A main bundle has to be in place before the app is constructed; the loops below swap it
    // before they open windows.
    bundles.use(10, 10);
    velmora::iOS_VelmoraApp app(bundles.store());

    web::ServerOptions options;
    // Port 0 lets the system pick a free port, which the client asks the server for after start().
    options.port = 0;
    options.answerTimeout = std::chrono::seconds(120);
    web::Server server(options, web::windowsOf(app.body()));
    server.start();
    // run() occupies this thread until stop(), which leaves the main thread free to act as the
    // browser.
    std::thread uiThread([&server] { server.run(); });
    TestClient client(server.port());

    std::cout << "configurator web window, loopback HTTP, medians\n";
    for (int width : {390, 1024}) {
        for (int vehicles : {100, 1000, 10000}) {
            bundles.use(vehicles, vehicles);
            std::vector<Measure> measures;
            for (int i = 0; i < openings; ++i) {
                // The temporary Page is destroyed at the end of this statement, so each window is
                // closed before the next one opens.
                measures.push_back(Page(client, width).opening());
            }
            Measure open = medianOf(measures);
            // The per-vehicle figures divide the whole opening, fixed part and accessories
            // included, by the vehicle count: 50 ms at 100 vehicles would print 500 us.
            std::printf("  open %-7s %6d vehicles+accessories: %9.1f ms, page %8.0f KB, "
                        "%6.2f us and %5.0f bytes per vehicle\n",
                        widthName(width), vehicles, open.micros / 1000, open.bytes / 1024,
                        open.micros / vehicles, open.bytes / vehicles);
        }
    }

    struct Row {
        std::string name;
        Measure small;
        Measure large;
    };
    std::vector<Row> rows;
    for (int width : {390, 1024}) {
        for (auto [name, event] : {std::pair{"discount keystroke", &discountKeystroke},
                                   std::pair{"vehicle row tap", &vehicleTap}}) {
            Row row{std::string(name) + " " + widthName(width), {}, {}};
            bundles.use(10, 10);
            {
                // The inner block closes the small window before the bundle changes and the large
                // one opens, so neither measurement has the other window beside it.
                Page page(client, width);
                row.small = event(page);
            }
            bundles.use(10000, 10000);
            {
                Page page(client, width);
                row.large = event(page);
            }
            rows.push_back(row);
        }
    }
    // The ratio is large over small, so 3000 us against 2000 us prints 1.50. The goals are only
    // printed: missing one does not change the exit code.
    for (const auto& row : rows) {
        std::printf("  %-28s 10+10: %8.1f us %7.0f B | 10000+10000: %9.1f us %8.0f B | "
                    "ratio %6.2f (goal <= 2, answer < 4096 B)\n",
                    row.name.c_str(), row.small.micros, row.small.bytes, row.large.micros,
                    row.large.bytes, row.large.micros / row.small.micros);
    }

    // stop() has to come before join(), which waits for run() to return.
    server.stop();
    uiThread.join();
}
