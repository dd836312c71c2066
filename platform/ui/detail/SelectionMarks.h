#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/detail/RenderNode.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

// Which rows of a table show as selected, followed apart from the body that made the table: a
// change of selection flips the marks of the rows involved instead of resolving every row again.
struct SelectionMarks {
    std::function<std::optional<std::string>()> read; // the selected row id
    std::unordered_map<std::string, std::vector<std::string>> rowKeysById;
    std::optional<std::string> current;
    observation::Observation observation;

    // Finds the rows in the output of the view that made the table, once that output is where it
    // stays (render nodes are moved and copied while a body resolves).
    void bind(std::vector<RenderNode>& output) {
        rows_.clear();
        for (const auto& [id, keys] : rowKeysById) {
            for (const auto& key : keys) {
                rows_.emplace(key, nullptr);
            }
        }
        bindIn(output);
    }

    // Reads the selection again and marks the rows; returns the rows whose mark changed.
    std::vector<const RenderNode*> refresh() {
        std::optional<std::string> now = read();
        std::vector<const RenderNode*> changed;
        if (now == current) {
            return changed;
        }
        for (const auto& [id, selected] : {std::pair{current, false}, std::pair{now, true}}) {
            auto keys = id ? rowKeysById.find(*id) : rowKeysById.end();
            if (keys == rowKeysById.end()) {
                continue;
            }
            for (const auto& key : keys->second) {
                if (RenderNode* row = rows_[key]) {
                    row->element.selected = selected;
                    changed.push_back(row);
                }
            }
        }
        current = std::move(now);
        return changed;
    }

private:
    void bindIn(std::vector<RenderNode>& nodes) {
        for (auto& node : nodes) {
            if (node.host != nullptr) {
                continue; // another view's output
            }
            if (auto row = rows_.find(node.element.key); row != rows_.end()) {
                row->second = &node;
            } else {
                bindIn(node.children);
            }
        }
    }

    std::unordered_map<std::string, RenderNode*> rows_;
};

} // namespace platform::ui
