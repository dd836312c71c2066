/*
 * Describes a table by its rows, columns and optional bindings, and resolves it into a header row
 * followed by one element per data row. Header taps write the sort order and row taps write the
 * selection, both through bindings. The sort order is read as part of the body, so changing it can
 * run the view again. The selection is read untracked and handed to the resolver as marks, which
 * the window follows separately, so a new selection updates the marks without running the body.
 */
#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"
#include "platform/ui/SortComparator.h"
#include "platform/ui/detail/Resolver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

template <class Row>
struct TableColumn {
    // Localized or verbatim text for the header cell.
    TextContent title;
    // Takes effect only if the table also has a sortOrder binding; with either one absent the
    // header gets no tap handler.
    std::optional<KeyPathComparator<Row>> sortUsing; // absent: the header does not sort
    // Called for each shown cell whenever the table is resolved; columns hidden in compact width
    // are not asked for content.
    std::function<Node(const Row&)> content;
    ColumnAlignment alignment = ColumnAlignment::Automatic;
};

template <class Row>
struct TableSpec {
    std::vector<Row> rows;
    // Has to give the same string for the same row on every call: it names the row's scope, is the
    // value written to the selection, and is the key under which the selection marks find the row.
    std::function<std::string(const Row&)> id;                    // the row's identity
    std::optional<Binding<std::optional<std::string>>> selection; // by row id; absent: none
    // The first comparator is the one whose direction the header displays. Absent means that no
    // header sorts, whatever the columns say.
    std::optional<Binding<std::vector<KeyPathComparator<Row>>>> sortOrder;
    std::vector<TableColumn<Row>> columns;
};

// Rows under column headers. Tapping a sortable header replaces the sort order (the table does
// not reorder rows itself: its owner sorts them when the order changes). Tapping a row selects it.
// In compact width only the first column is shown.
template <class Row>
class TableNode final : public NodeImpl {
public:
    explicit TableNode(TableSpec<Row> spec) : spec_(std::move(spec)) {}

    std::string_view kind() const override { return "table"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode table = resolver.makeElement(Role::Table, scope);
        bool compact = scope.env->horizontalSizeClass == SizeClass::Compact;
        // Taking the minimum keeps a table without columns at 0 instead of reaching for a first
        // column that does not exist. An unset size class is not Compact, so it shows all columns.
        size_t shownColumns =
            compact ? std::min<size_t>(1, spec_.columns.size()) : spec_.columns.size();
        // The header must be the first child, since selectionMarks finds the rows by counting from
        // it.
        table.children.push_back(header(resolver, scope, shownColumns));
        std::optional<std::string> selected;
        if (spec_.selection) {
            // Not a read of the body: the selection marks follow it on their own.
            observation::TrackingScope::untracked([&] { selected = spec_.selection->get(); });
        }
        for (const auto& row : spec_.rows) {
            table.children.push_back(rowNode(resolver, scope, row, selected, shownColumns));
        }
        // Made only after all rows have been added, because the marks collect the keys of the
        // finished row elements.
        if (spec_.selection) {
            resolver.selections.push_back(selectionMarks(table, selected));
        }
        return {std::move(table)};
    }

private:
    RenderNode header(Resolver& resolver, const ResolveScope& scope, size_t shownColumns) const {
        ResolveScope headerScope = resolver.childScope(scope, "header");
        RenderNode header = resolver.makeElement(Role::HeaderRow, headerScope);
        std::vector<KeyPathComparator<Row>> order;
        if (spec_.sortOrder) {
            order = spec_.sortOrder->get();
        }
        for (size_t i = 0; i < shownColumns; ++i) {
            const auto& column = spec_.columns[i];
            ResolveScope columnScope =
                resolver.childScope(headerScope, "column" + std::to_string(i));
            RenderNode cell = resolver.makeElement(Role::ColumnHeader, columnScope);
            cell.element.label = resolver.text(column.title, scope);
            cell.element.facts.push_back({"alignment", std::string(styleName(column.alignment))});
            if (column.sortUsing && spec_.sortOrder) {
                // Only the leading comparator is shown: with an order of name, then price, the
                // name header reads "ascending" or "descending" and the price header has no value.
                if (!order.empty() && order.front().key == column.sortUsing->key) {
                    cell.element.value =
                        order.front().order == SortOrder::Forward ? "ascending" : "descending";
                }
                auto actions = std::make_shared<ActionHandlers>();
                // The current order is read when the tap happens, not when the header was built,
                // so the new order follows from the latest one.
                actions->tap = [sortOrder = *spec_.sortOrder, comparator = *column.sortUsing] {
                    sortOrder.set(afterHeaderTap(sortOrder.get(), comparator));
                };
                cell.element.actions = std::move(actions);
            }
            header.children.push_back(std::move(cell));
        }
        return header;
    }

    std::shared_ptr<SelectionMarks> selectionMarks(const RenderNode& table,
                                                   std::optional<std::string> selected) const {
        auto marks = std::make_shared<SelectionMarks>();
        marks->read = [selection = *spec_.selection] { return selection.get(); };
        marks->current = std::move(selected);
        // Child 0 is the header, so row i stands at child i + 1: the first row's key comes from
        // child 1. Each id maps to a list, so rows sharing an id are all recorded.
        for (size_t i = 0; i < spec_.rows.size(); ++i) {
            marks->rowKeysById[spec_.id(spec_.rows[i])].push_back(
                table.children[i + 1].element.key);
        }
        return marks;
    }

    RenderNode rowNode(Resolver& resolver, const ResolveScope& scope, const Row& row,
                       const std::optional<std::string>& selected, size_t shownColumns) const {
        std::string id = spec_.id(row);
        // The scope is named after the id and not the position, so a row with id "7" stays "row:7"
        // when its owner sorts the rows differently.
        ResolveScope rowScope = resolver.childScope(scope, "row:" + id);
        RenderNode node = resolver.makeElement(Role::Row, rowScope);
        if (spec_.selection) {
            // An empty selection equals no id, so no row is marked, not even one whose id is an
            // empty string.
            node.element.selected = selected == id;
            auto actions = std::make_shared<ActionHandlers>();
            actions->tap = [selection = *spec_.selection, id] { selection.set(id); };
            node.element.actions = std::move(actions);
        }
        for (size_t i = 0; i < shownColumns; ++i) {
            const auto& column = spec_.columns[i];
            ResolveScope cellScope = resolver.childScope(rowScope, "cell" + std::to_string(i));
            RenderNode cell = resolver.makeElement(Role::Cell, cellScope);
            cell.element.facts.push_back({"alignment", std::string(styleName(column.alignment))});
            cell.children = resolver.resolve(column.content(row), cellScope, 0);
            node.children.push_back(std::move(cell));
        }
        return node;
    }

    TableSpec<Row> spec_;
};

// Wraps a TableNode as a Node; the spec is moved in and not changed afterwards.
template <class Row>
struct Table : Node {
    explicit Table(TableSpec<Row> spec) : Node(std::make_shared<TableNode<Row>>(std::move(spec))) {}
};

} // namespace platform::ui
