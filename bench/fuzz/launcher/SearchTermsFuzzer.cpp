/*
 * Splits arbitrary bytes into search terms, aborts on one that is empty or longer than the input,
 * and passes the others to simplifiedArg.
 */
#include "launcher/Arguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& term : ketrix::searchTerms(text)) {
        // Every term is a non-empty piece of the input.
        if (term.empty() || term.size() > size) {
            std::abort();
        }
        ketrix::simplifiedArg(term);
    }
    return 0;
}
