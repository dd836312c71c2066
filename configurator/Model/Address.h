#pragma once

#include "platform/observation/Observable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A customer's postal address as the purchase order form edits it: any text is accepted, nothing
// is validated or stored.
class Address {
    // First, so that it exists before the properties that refer to it.
    platform::observation::Registrar registrar_;

public:
    // The countries of the form's picker, in the picker's order (not alphabetical).
    enum class Country {
        None,
        Australia,
        Austria,
        Belgium,
        Bulgaria,
        Canada,
        China,
        Denmark,
        Germany,
        Finland,
        France,
        India,
        Ireland,
        Israel,
        Italy,
        Japan,
        Netherlands,
        NewZealand,
        Poland,
        Romania,
        Russia,
        Slovenia,
        SouthAfrica,
        Spain,
        Switzerland,
        Ukraine,
        UnitedKingdom,
        USA,
        Venezuela,
        Vietnam,
        Other,
    };

    static const std::array<Country, 31>& allCountries();
    // The case name, "NewZealand".
    static std::string_view rawValue(Country country);
    // Only an exact case name.
    static std::optional<Country> countryFromRawValue(std::string_view rawValue);
    // The name in the app's language, read as an observed access so that a screen showing it
    // follows a change of language.
    static std::string_view name(Country country);

    Address();
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    platform::observation::Property<std::string> firstName{registrar_};
    platform::observation::Property<std::string> lastName{registrar_};
    platform::observation::Property<std::string> street{registrar_};
    platform::observation::Property<std::string> postalCode{registrar_};
    platform::observation::Property<std::string> city{registrar_};
    platform::observation::Property<Country> country{registrar_, Country::None};
    platform::observation::Property<std::string> phone{registrar_};
    platform::observation::Property<std::string> email{registrar_};
};

} // namespace velmora
