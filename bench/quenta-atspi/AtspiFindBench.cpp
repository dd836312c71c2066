// Finding a web element by identifier in Chromium over AT-SPI: a walk of the tree reading every
// element's "id" attribute, against AT-SPI's collection matching on that attribute, for a page
// with the shipped catalogue's rows and one with 1,000. The element sought is the last row's name,
// which a breadth-first walk reaches after every row. Prints milliseconds and the load. Runs in
// an accessibility session of its own (accessibility-session).
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"
#include "platform/desktop/x11/atspi/AtspiCollectionMatch.h"
#include "platform/desktop/x11/tests/XvfbServer.h"
#include "testsupport/TemporaryFolder.h"

#include <algorithm>
#include <atspi/atspi.h>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using platform::desktop::Owned;
using platform::desktop::testing::ChildProcess;
namespace fs = std::filesystem;

// A static page shaped like the configurator's: vehicle rows, accessories, the price at the end.
std::string page(int rows) {
    std::string html = "<!doctype html><html><head><title>Velmorator</title></head><body>"
                       "<h1 id=\"Title\">Velmorator</h1><table id=\"VehicleTable\"><thead><tr>"
                       "<th>Model</th><th>Price</th></tr></thead><tbody>";
    for (int i = 0; i < rows; ++i) {
        std::string n = std::to_string(i);
        html += "<tr id=\"VehicleRow-" + n + "\"><td id=\"VehicleName-" + n + "\">Vehicle " + n +
                "</td><td>" + std::to_string(15000 + 37 * i) + "</td></tr>";
    }
    html += "</tbody></table><ul id=\"Accessories\">";
    for (int i = 0; i < 15; ++i) {
        html += "<li id=\"Accessory-" + std::to_string(i) + "\">Accessory " + std::to_string(i) +
                "</li>";
    }
    return html + "</ul><button id=\"DiscountButton\">Discount</button>"
                  "<input id=\"DiscountValue\" value=\"0\">"
                  "<output id=\"CalculatedPrice\">15000</output></body></html>";
}

std::string idOf(AtspiAccessible* accessible) {
    GHashTable* attributes = atspi_accessible_get_attributes(accessible, nullptr);
    if (!attributes) {
        return {};
    }
    auto* id = static_cast<const char*>(g_hash_table_lookup(attributes, "id"));
    std::string result = id ? id : "";
    g_hash_table_unref(attributes);
    return result;
}

AtspiAccessible* byWalk(AtspiAccessible* root, const std::string& id) {
    std::deque<Owned<AtspiAccessible>> pending;
    pending.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(root)));
    while (!pending.empty()) {
        Owned<AtspiAccessible> current = std::move(pending.front());
        pending.pop_front();
        if (idOf(current.get()) == id) {
            return current.release();
        }
        const int count = atspi_accessible_get_child_count(current.get(), nullptr);
        for (int i = 0; i < count; ++i) {
            if (AtspiAccessible* child =
                    atspi_accessible_get_child_at_index(current.get(), i, nullptr)) {
                pending.emplace_back(child);
            }
        }
    }
    return nullptr;
}

AtspiAccessible* byCollection(AtspiAccessible* root, const std::string& id) {
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("id"), const_cast<char*>(id.c_str()));
    // With one attribute "any" is "all"; asked for "all", this machine's toolkit bridge ignores
    // the attributes and matches everything.
    Owned<AtspiMatchRule> rule(atspi_match_rule_new(
        nullptr, ATSPI_Collection_MATCH_ALL, attributes, ATSPI_Collection_MATCH_ANY, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    g_hash_table_unref(attributes);
    return platform::desktop::firstMatchBelow(root, rule.get());
}

AtspiAccessible* applicationOf(pid_t pid) {
    Owned<AtspiAccessible> desktop(atspi_get_desktop(0));
    const int count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < count; ++i) {
        Owned<AtspiAccessible> application(
            atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (application && static_cast<pid_t>(atspi_accessible_get_process_id(application.get(),
                                                                              nullptr)) == pid) {
            return application.release();
        }
    }
    return nullptr;
}

// The browser's application once both ways find the page's last element: Chromium fills in a
// large page's tree a while after loading it (bounded, against hanging).
AtspiAccessible* awaitPage(pid_t pid, const std::string& target) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (Owned<AtspiAccessible> application{applicationOf(pid)}) {
            Owned<AtspiAccessible> matched(byCollection(application.get(), target));
            Owned<AtspiAccessible> walked(matched ? byWalk(application.get(), target) : nullptr);
            if (walked) {
                return application.release();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// Milliseconds of the best of `rounds` finds; negative when the element was not found.
double bestMs(int rounds, const std::string& target,
              const std::function<AtspiAccessible*()>& find) {
    double best = -1;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        AtspiAccessible* found = find();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const bool right = found && idOf(found) == target;
        if (found) {
            g_object_unref(found);
        }
        if (!right) {
            return -1;
        }
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

std::string load() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

bool measure(const std::string& label, int rows, const fs::path& folder) {
    fs::path file = folder / ("page-" + std::to_string(rows) + ".html");
    std::ofstream(file) << page(rows);
    ChildProcess chromium(
        {"chromium", "--no-sandbox", "--force-renderer-accessibility", "--no-first-run",
         "--disable-gpu",
         "--user-data-dir=" + (folder / ("profile-" + std::to_string(rows))).string(),
         "file://" + file.string()},
        {});
    const std::string target = "VehicleName-" + std::to_string(rows - 1);
    Owned<AtspiAccessible> application(awaitPage(chromium.pid(), target));
    if (!application) {
        std::fprintf(stderr, "atspi-find-bench: the page of %d rows never appeared\n", rows);
        return false;
    }
    double walk = bestMs(3, target, [&] { return byWalk(application.get(), target); });
    double matched = bestMs(5, target, [&] { return byCollection(application.get(), target); });
    std::printf("%-26s %-16s walk %9.1f ms   collection matching %9.1f ms   (load %s)\n",
                label.c_str(), target.c_str(), walk, matched, load().c_str());
    return walk >= 0 && matched >= 0;
}

} // namespace

int main() {
    // Chromium joins the bus only when accessibility is on as it starts.
    if (!platform::desktop::AtspiAccessibility::isTrusted(true) || atspi_init() == 2) {
        std::fprintf(stderr,
                     "atspi-find-bench: no accessibility bus; run in accessibility-session\n");
        return 1;
    }
    const testsupport::TemporaryFolder folder("quenta-find");
    std::printf("Finding the last row by identifier in Chromium (best of 3 walks, 5 matchings):\n");
    bool ok = measure("shipped catalogue (8 rows)", 8, folder.path()) &&
              measure("1,000 rows", 1000, folder.path());
    return ok ? 0 : 1;
}
