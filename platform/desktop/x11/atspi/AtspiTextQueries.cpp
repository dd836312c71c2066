/*
 * Answers text attributes and text queries of one accessible through AT-SPI's Text interface.
 * readText picks a handler by the kind of parameter, and the handler validates the argument, makes
 * its bus calls through a shared Calls object and wraps the result. Calls remembers any failure,
 * so handlers may carry on with fallback values: readText discards their answer at the end if a
 * call failed. Offsets are half-open [start, end) inside, and become location and length only on
 * the way out.
 */
#include "platform/desktop/x11/atspi/AtspiTextQueries.h"

#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::desktop {

namespace {

// Text calls that fail set this; the first failure decides the answer.
struct Calls {
    // Borrowed from the caller of readText and not released here.
    AtspiText* text;
    bool failed = false;

    // Takes ownership of the error. The result covers all calls so far, so it stays false after
    // one failure even when the latest call succeeded.
    bool check(GError* error) {
        if (error) {
            g_error_free(error);
            failed = true;
        }
        return !failed;
    }

    int count() {
        GError* error = nullptr;
        int n = atspi_text_get_character_count(text, &error);
        // The 0 after a failure is only a placeholder; the failed flag tells it from an empty
        // text.
        return check(error) ? n : 0;
    }

    std::string slice(int start, int end) {
        GError* error = nullptr;
        gchar* got = atspi_text_get_text(text, start, end, &error);
        // Copied before the C string is freed; a null result becomes an empty string.
        std::string result = got ? got : "";
        g_free(got);
        check(error);
        return result;
    }

    // The unit of text around an offset, as [start, end).
    AtspiRange unitAt(int offset, AtspiTextGranularity granularity) {
        GError* error = nullptr;
        AtspiTextRange* unit = atspi_text_get_string_at_offset(text, offset, granularity, &error);
        // Without a unit the answer is an empty range at the offset, which lineWalk takes as the
        // end of its walk.
        AtspiRange range{offset, offset};
        if (unit) {
            range = {unit->start_offset, unit->end_offset};
            g_boxed_free(ATSPI_TYPE_TEXT_RANGE, unit);
        }
        check(error);
        return range;
    }

    // The selection, or the caret as an empty range.
    AtspiRange selection() {
        GError* error = nullptr;
        if (atspi_text_get_n_selections(text, &error) > 0 && check(error)) {
            // Only the first selection is reported, even when the text has several.
            AtspiRange* first = atspi_text_get_selection(text, 0, &error);
            AtspiRange range = first ? *first : AtspiRange{0, 0};
            g_free(first);
            check(error);
            return range;
        }
        check(error);
        int caret = atspi_text_get_caret_offset(text, &error);
        check(error);
        return {caret, caret};
    }

    int offsetAt(int x, int y) {
        GError* error = nullptr;
        int offset = atspi_text_get_offset_at_point(text, x, y, ATSPI_COORD_TYPE_SCREEN, &error);
        check(error);
        return offset;
    }

    // Lines are counted from the start, as AT-SPI hands out a line only by an offset inside it.
    // Stops at the line holding `index` or at line `line`, whichever is asked.
    std::optional<std::pair<int, AtspiRange>> lineWalk(std::optional<int> index,
                                                       std::optional<int> line) {
        const int total = count();
        int offset = 0;
        for (int number = 0; !failed; ++number) {
            AtspiRange range = unitAt(offset, ATSPI_TEXT_GRANULARITY_LINE);
            // A line that does not advance past the offset also counts as last; otherwise the walk
            // would never end.
            const bool last = range.end_offset >= total || range.end_offset <= offset;
            if ((index && (*index < range.end_offset || last)) || (line && *line == number)) {
                return std::pair{number, range};
            }
            if (last) {
                return std::nullopt;
            }
            offset = range.end_offset;
        }
        return std::nullopt;
    }
};

Value rangeValue(AtspiRange range) {
    // [3, 5) becomes location 3, length 2, and a caret becomes length 0.
    return Value{Range{range.start_offset, range.end_offset - range.start_offset}};
}

// A platform range that lies inside the text, as AT-SPI's [start, end).
std::optional<AtspiRange> checkedRange(const Value& parameter, int count) {
    const Range* range = parameter.get<Range>();
    // With 5 characters, location 2 and length 3 pass as [2, 5), while location 3 and length 3 are
    // refused. An empty range at the very end is allowed.
    if (!range || range->location < 0 || range->length < 0 ||
        range->location + range->length > count) {
        return std::nullopt;
    }
    return AtspiRange{static_cast<gint>(range->location),
                      static_cast<gint>(range->location + range->length)};
}

std::optional<int> checkedNumber(const Value& parameter) {
    const std::int64_t* number = parameter.get<std::int64_t>();
    return number && *number >= 0 ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

std::optional<Value> visibleRange(Calls& calls, AtspiAccessible* accessible) {
    Owned<AtspiComponent> component{atspi_accessible_get_component_iface(accessible)};
    GError* error = nullptr;
    AtspiRect* extents =
        component ? atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error)
                  : nullptr;
    if (!calls.check(error) || !extents) {
        g_free(extents);
        return std::nullopt;
    }
    // A corner off the text (padding, or past its end) leaves that end of the text visible.
    int first = calls.offsetAt(extents->x, extents->y);
    // The far corner is the last pixel inside: x 10 and width 100 give 109.
    int last = calls.offsetAt(extents->x + extents->width - 1, extents->y + extents->height - 1);
    g_boxed_free(ATSPI_TYPE_RECT, extents);
    const int count = calls.count();
    first = first < 0 ? 0 : first;
    // The offset found is that of the last visible character, so one is added for the exclusive
    // end: 11 becomes 12.
    last = last < 0 || last >= count ? count : last + 1;
    return rangeValue({first, last});
}

std::optional<Value> plain(Calls& calls, AtspiAccessible* accessible, std::string_view name) {
    if (name == "AXNumberOfCharacters") {
        return Value{std::int64_t{calls.count()}};
    }
    if (name == "AXSelectedTextRange") {
        return rangeValue(calls.selection());
    }
    if (name == "AXSelectedText") {
        AtspiRange range = calls.selection();
        return Value{calls.slice(range.start_offset, range.end_offset)};
    }
    if (name == "AXInsertionPointLineNumber") {
        GError* error = nullptr;
        int caret = atspi_text_get_caret_offset(calls.text, &error);
        auto line = calls.check(error) ? calls.lineWalk(caret, std::nullopt) : std::nullopt;
        return line ? std::optional<Value>(std::int64_t{line->first}) : std::nullopt;
    }
    // The one plain query left is AXVisibleCharacterRange; a new plain row in the table needs its
    // own branch above.
    return visibleRange(calls, accessible);
}

using Answer = AXResult<Value>;

Answer found(std::optional<Value> value) {
    return value ? Answer{AXError::Success, std::move(*value)} : axFailure<Value>(AXError::NoValue);
}

Answer byRange(Calls& calls, std::string_view name, const Value& parameter,
               const X11Layout& layout) {
    // If the count fails it reads as 0 and the range may be refused here, but readText then
    // reports Failure instead of IllegalArgument.
    auto range = checkedRange(parameter, calls.count());
    if (!range) {
        return axFailure<Value>(AXError::IllegalArgument);
    }
    if (name == "AXStringForRange") {
        return found(Value{calls.slice(range->start_offset, range->end_offset)});
    }
    GError* error = nullptr;
    AtspiRect* box = atspi_text_get_range_extents(
        calls.text, range->start_offset, range->end_offset, ATSPI_COORD_TYPE_SCREEN, &error);
    std::optional<Value> bounds;
    if (calls.check(error) && box) {
        // AT-SPI answers in root pixels, while callers expect display coordinates.
        bounds = Value{layout.toDisplay(box->x, box->y, box->width, box->height)};
    }
    g_free(box);
    return found(std::move(bounds));
}

Answer byNumber(Calls& calls, const TextQueryMapping& query, const Value& parameter) {
    auto number = checkedNumber(parameter);
    const int count = calls.count();
    const bool isIndex = query.parameter == TextParameter::CharacterIndex;
    // An index equal to the count is valid, as it names the position after the last character.
    if (!number || (isIndex && *number > count)) {
        return axFailure<Value>(AXError::IllegalArgument);
    }
    if (query.axName == "AXRangeForIndex") {
        // No character stands at the end position, so it gets an empty range without asking the
        // toolkit.
        return found(*number == count
                         ? rangeValue({count, count})
                         : rangeValue(calls.unitAt(*number, ATSPI_TEXT_GRANULARITY_CHAR)));
    }
    if (isIndex) {
        auto line = calls.lineWalk(*number, std::nullopt);
        return found(line ? std::optional<Value>(std::int64_t{line->first}) : std::nullopt);
    }
    auto line = calls.lineWalk(std::nullopt, *number);
    // A line past the last one is a bad argument, not a missing value.
    return line ? found(rangeValue(line->second)) : axFailure<Value>(AXError::IllegalArgument);
}

Answer byPoint(Calls& calls, const Value& parameter, const X11Layout& layout) {
    const Point* point = parameter.get<Point>();
    if (!point) {
        return axFailure<Value>(AXError::IllegalArgument);
    }
    // The reverse of the conversion for bounds: the point arrives in display coordinates and the
    // toolkit wants root pixels.
    Point pixel = layout.toRootPixel(*point);
    int offset = calls.offsetAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    // A negative offset means no text lies at the point, which gives NoValue.
    return offset >= 0 ? found(rangeValue(calls.unitAt(offset, ATSPI_TEXT_GRANULARITY_CHAR)))
                       : axFailure<Value>(AXError::NoValue);
}

} // namespace

AXResult<Value> readText(AtspiAccessible* accessible, AtspiText* text,
                         const TextQueryMapping& query, const Value& parameter,
                         const X11Layout& layout) {
    Calls calls{text};
    Answer answer = axFailure<Value>(AXError::NoValue);
    switch (query.parameter) {
    case TextParameter::None:
        answer = found(plain(calls, accessible, query.axName));
        break;
    case TextParameter::CharacterRange:
        answer = byRange(calls, query.axName, parameter, layout);
        break;
    case TextParameter::CharacterIndex:
    case TextParameter::LineNumber:
        answer = byNumber(calls, query, parameter);
        break;
    case TextParameter::ScreenPoint:
        answer = byPoint(calls, parameter, layout);
        break;
    }
    // A failed call overrides whatever the handler returned, since that may rest on placeholders.
    return calls.failed ? axFailure<Value>(AXError::Failure) : answer;
}

} // namespace platform::desktop
