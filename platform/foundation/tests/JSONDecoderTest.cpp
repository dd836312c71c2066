/*
 * Decodes JSON into small record types declared here and checks both the values and the errors.
 * Each record has a static decode that asks the decoder for a keyed container and reads its fields
 * one by one, and nested records and arrays recurse through the same function. The first fault
 * ends the decoding with a DecodingError, whose kind, coding path and text the tests compare. The
 * order of the reads therefore decides which error a faulty document gives.
 */
#include "platform/foundation/JSONDecoder.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

struct Part {
    std::string name;
    double weight;

    // The name is read before the weight, so a part lacking both reports the missing name.
    static Part decode(const Decoder& decoder) {
        const auto record = decoder.container("Part");
        auto name = record.decode<std::string>("name");
        return {std::move(name), record.decode<double>("weight")};
    }
};

struct Crate {
    std::string label;
    std::vector<Part> parts;
    std::int64_t count;
    bool fragile;

    // Reads label, parts, count and fragile in this order, and the error cases below depend on it:
    // a document may leave out every field after the one at fault.
    static Crate decode(const Decoder& decoder) {
        const auto record = decoder.container("Crate");
        auto label = record.decode<std::string>("label");
        auto parts = record.decode<std::vector<Part>>("parts");
        const auto count = record.decode<std::int64_t>("count");
        return {std::move(label), std::move(parts), count, record.decode<bool>("fragile")};
    }
};

// Returns the error that decoding a Crate must raise. If decoding succeeds, the test is marked as
// failed and a placeholder error is returned, so the caller's checks still run.
DecodingError decodingErrorOf(std::string_view json) {
    try {
        JSONDecoder().decode<Crate>(json);
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoding succeeded: " << json;
    return DecodingError::dataCorrupted({});
}

TEST(JSONDecoder, DecodesNestedRecordsAndIgnoresUnknownKeys) {
    const auto crate = JSONDecoder().decode<Crate>(
        R"({"label": "A", "extra": [1], "count": 3, "fragile": true,
            "parts": [{"name": "bolt", "weight": 2}, {"name": "nut", "weight": 0.5}]})");
    EXPECT_EQ(crate.label, "A");
    ASSERT_EQ(crate.parts.size(), 2u);
    EXPECT_EQ(crate.parts[0].name, "bolt");
    EXPECT_DOUBLE_EQ(crate.parts[0].weight, 2.0);
    EXPECT_DOUBLE_EQ(crate.parts[1].weight, 0.5);
    EXPECT_EQ(crate.count, 3);
    EXPECT_TRUE(crate.fragile);
}

// One faulty document and the error it must give. expectedTypeOrKey is the missing key for
// KeyNotFound and the expected type for the other kinds, where it is empty for DataCorrupted.
struct ErrorCase {
    std::string json;
    DecodingError::Kind kind;
    std::string path;
    std::string expectedTypeOrKey;
    std::string description;
};

class JSONDecoderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(JSONDecoderErrors, ReportKindPathAndExplanation) {
    const auto& expected = GetParam();
    const auto error = decodingErrorOf(expected.json);
    EXPECT_EQ(error.kind(), expected.kind);
    EXPECT_EQ(describeCodingPath(error.context().codingPath), expected.path);
    // The name to compare sits in a different member depending on the kind.
    if (expected.kind == DecodingError::Kind::KeyNotFound) {
        EXPECT_EQ(error.key().stringValue, expected.expectedTypeOrKey);
    } else {
        EXPECT_EQ(error.expectedType(), expected.expectedTypeOrKey);
    }
    EXPECT_EQ(error.context().description(), expected.description);
}

using Kind = DecodingError::Kind;

// Paths write array positions in brackets and keys after a dot, as in parts[0].weight, and a fault
// at the top level has an empty path and no prefix in its text. 9223372036854775808 is 2^63, one
// more than Int64 holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONDecoderErrors,
    testing::Values(
        ErrorCase{R"({"label": 7})", Kind::TypeMismatch, "label", "String",
                  "label: Expected to decode String but found a number instead."},
        ErrorCase{R"({"label": null})", Kind::ValueNotFound, "label", "String",
                  "label: Expected String value but found null instead."},
        ErrorCase{R"({"parts": []})", Kind::KeyNotFound, "", "label",
                  "No value associated with key \"label\"."},
        ErrorCase{R"({"label": "A", "parts": [{"name": "x", "weight": 1}, {"name": "y"}]})",
                  Kind::KeyNotFound, "parts[1]", "weight",
                  "parts[1]: No value associated with key \"weight\"."},
        ErrorCase{R"({"label": "A", "parts": [{"name": "x", "weight": "1"}]})", Kind::TypeMismatch,
                  "parts[0].weight", "Double",
                  "parts[0].weight: Expected to decode Double but found a string instead."},
        ErrorCase{R"({"label": "A", "parts": [null]})", Kind::ValueNotFound, "parts[0]", "Part",
                  "parts[0]: Expected Part value but found null instead."},
        ErrorCase{R"({"label": "A", "parts": {}})", Kind::TypeMismatch, "parts", "Array",
                  "parts: Expected to decode Array but found an object instead."},
        ErrorCase{R"({"label": "A", "parts": [], "count": 1.5})", Kind::DataCorrupted, "count", "",
                  "count: Parsed JSON number <1.5> does not fit in Int64."},
        ErrorCase{R"({"label": "A", "parts": [], "count": 9223372036854775808})",
                  Kind::DataCorrupted, "count", "",
                  "count: Parsed JSON number <9223372036854775808> does not fit in Int64."},
        ErrorCase{R"({"label": "A", "parts": [], "count": 1, "fragile": 1})", Kind::TypeMismatch,
                  "fragile", "Bool",
                  "fragile: Expected to decode Bool but found a number instead."},
        ErrorCase{R"(["label"])", Kind::TypeMismatch, "", "Crate",
                  "Expected to decode Crate but found an array instead."}));

TEST(JSONDecoder, ReportsTheFirstFaultInKeyOrderNotInFileOrder) {
    // "count" comes first in the text but is read after "label" and "parts".
    const auto error = decodingErrorOf(R"({"count": "x", "parts": 5})");
    EXPECT_EQ(error.kind(), Kind::KeyNotFound);
    EXPECT_EQ(error.key().stringValue, "label");
}

// The value decides, not the spelling: -4.0 is whole and reads as -4, while 1.5 is refused in the
// cases above.
TEST(JSONDecoder, AcceptsIntegralNumbersAsInt64EvenWhenWrittenWithAFraction) {
    const auto crate = JSONDecoder().decode<Crate>(
        R"({"label": "", "parts": [], "count": -4.0, "fragile": false})");
    EXPECT_EQ(crate.count, -4);
}

TEST(JSONDecoder, TextThatIsNotJSONIsCorruptedData) {
    // Besides broken syntax, the list has a number too large for a double, 1e400, and a string
    // whose byte 0xFF can't occur in UTF-8.
    for (const std::string_view text :
         {"", "hello", "{\"label\": \"A\"", "{} trailing", "{\"label\": 1e400}", "\"\xff\""}) {
        const auto error = decodingErrorOf(text);
        EXPECT_EQ(error.kind(), Kind::DataCorrupted) << text;
        // The text fails as a whole before any field is read, so there is no path to report.
        EXPECT_TRUE(error.context().codingPath.empty());
        EXPECT_TRUE(
            error.context().debugDescription.starts_with("The given data was not valid JSON"))
            << error.context().debugDescription;
    }
}

TEST(JSONDecoder, DeeplyNestedInputIsRejectedWithoutExhaustingTheStack) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // Exactly at the limit the text still parses, and the error is only that an array is no Crate.
    // One level more turns it into corrupted data.
    EXPECT_EQ(decodingErrorOf(nested(JSONDecoder::maximumDepth)).kind(), Kind::TypeMismatch);
    for (const std::size_t depth : {JSONDecoder::maximumDepth + 1, 200000}) {
        const auto error = decodingErrorOf(nested(depth));
        EXPECT_EQ(error.kind(), Kind::DataCorrupted);
        // The message spells out 100, so a change to maximumDepth has to be followed here.
        EXPECT_EQ(error.context().debugDescription,
                  "The given data nests deeper than 100 arrays and objects.");
    }
}

// A reader whose keys are free (a dictionary) or whose values take several shapes.
struct Shelf {
    std::vector<std::string> keys;
    std::optional<std::string> note;

    // Reads the note first and then walks all keys, so a note of the wrong type is reported before
    // a bad count. The note is exempt from the integer check but still listed among the keys.
    static Shelf decode(const Decoder& decoder) {
        const auto record = decoder.container("Shelf");
        Shelf shelf{{}, record.decodeIfPresent<std::string>("note")};
        for (const auto key : record.allKeys()) {
            const auto value = record.decoder(key);
            if (key != "note" && value.kind() != Decoder::Kind::Integer) {
                value.fail("A shelf holds counts.");
            }
            shelf.keys.emplace_back(key);
        }
        return shelf;
    }
};

TEST(JSONDecoder, KeysComeInDocumentOrderAndOptionalKeysMayBeAbsentOrNull) {
    // A null note reads as no text, yet its key is still listed.
    const auto shelf = JSONDecoder().decode<Shelf>(R"({"zeta": 1, "alpha": 2, "note": null})");
    EXPECT_EQ(shelf.keys, (std::vector<std::string>{"zeta", "alpha", "note"}));
    EXPECT_EQ(shelf.note, std::nullopt);
    EXPECT_EQ(JSONDecoder().decode<Shelf>(R"({"note": "top"})").note, "top");
}

TEST(JSONDecoder, ReadersRaiseTheirOwnFaultsAtThePathInTheSameFormat) {
    const auto faultOf = [](std::string_view json) -> std::string {
        try {
            JSONDecoder().decode<std::vector<Shelf>>(json);
        } catch (const DecodingError& error) {
            return error.context().description();
        }
        return "(no fault)";
    };
    // The empty first element decodes without fault, so the path names index 1; there "a" passes
    // as an integer and "b" does not.
    EXPECT_EQ(faultOf(R"([{}, {"a": 1, "b": "x"}])"), "[1].b: A shelf holds counts.");
    EXPECT_EQ(faultOf(R"([{"note": 3}])"),
              "[0].note: Expected to decode String but found a number instead.");
}

TEST(JSONDecoder, UnknownKeysAreNamedWhereTheReaderAsksForIt) {
    struct Strict {
        static Strict decode(const Decoder& decoder) {
            // The reader has to ask for this check; without it an unknown key is ignored, as
            // "extra" is in the first test.
            decoder.container("Strict").rejectUnknownKeys({"id", "class"});
            return {};
        }
    };
    try {
        JSONDecoder().decode<std::vector<Strict>>(R"([{"id": 1, "clas": 2}])");
        FAIL() << "a misspelt key was accepted";
    } catch (const DecodingError& error) {
        // The path stops at the record and the text names the key, since the fault lies with the
        // record rather than with a value inside it.
        EXPECT_EQ(error.context().description(), "[0]: Unknown key \"clas\".");
    }
}

TEST(JSONDecoder, ErrorTextNamesKindAndContext) {
    const auto error = decodingErrorOf(R"({"label": null})");
    // what() puts a phrase for the kind and the expected type in front of the same description
    // that the context gives.
    EXPECT_STREQ(error.what(),
                 "missing String value – label: Expected String value but found null instead.");
}

} // namespace
} // namespace platform::foundation
