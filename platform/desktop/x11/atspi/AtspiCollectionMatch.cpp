/*
 * Builds a match rule from a set of states and has the toolkit's Collection interface search with
 * it. A rule from ruleForStates is handed to firstMatchBelow, and can serve several searches.
 */
#include "platform/desktop/x11/atspi/AtspiCollectionMatch.h"

namespace platform::desktop {

Owned<AtspiMatchRule> ruleForStates(std::initializer_list<AtspiStateType> states) {
    Owned<AtspiStateSet> wanted(atspi_state_set_new(nullptr));
    for (AtspiStateType state : states) {
        atspi_state_set_add(wanted.get(), state);
    }
    // The null attribute, role and interface criteria restrict nothing, so states alone decide.
    return Owned<AtspiMatchRule>(atspi_match_rule_new(
        wanted.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
}

AtspiAccessible* firstMatchBelow(AtspiAccessible* root, AtspiMatchRule* rule) {
    Owned<AtspiCollection> collection(atspi_accessible_get_collection_iface(root));
    if (!collection) {
        return nullptr;
    }
    GArray* matches = atspi_collection_get_matches(
        collection.get(), rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, nullptr);
    AtspiAccessible* found = nullptr;
    for (guint i = 0; matches && i < matches->len; ++i) {
        AtspiAccessible* match = g_array_index(matches, AtspiAccessible*, i);
        // One match is asked for; should more come back, their references are dropped, as freeing
        // the array releases none.
        found ? g_object_unref(match) : void(found = match);
    }
    if (matches) {
        g_array_free(matches, TRUE);
    }
    return found;
}

} // namespace platform::desktop
