/*
 * Checks observation tracking on a small observable object. A typical test reads properties
 * through withObservationTracking, writes to them and counts how often the callback ran.
 * Property::get registers the read with the open scope, and a write reaches the observers through
 * the object's Registrar. The callback runs during the write itself, so the counts can be checked
 * right after it.
 */
#include "platform/observation/Observable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::observation::Observation;
using platform::observation::Property;
using platform::observation::Registrar;
using platform::observation::TrackingScope;
using platform::observation::withObservationTracking;

struct Car {
    // The registrar comes first because members are initialized in declaration order and the
    // properties below keep a reference to it.
    Registrar registrar;
    Property<std::string> name{registrar, "Roadster"};
    Property<double> price{registrar, 100.0};
    Property<std::vector<int>> extras{registrar};

    double priceWithTax() const { return price.get() * 1.19; } // a derived value
};

TEST(Observation, NotifiesOnlyObserversOfTheWrittenProperty) {
    Car car;
    int nameChanges = 0;
    int priceChanges = 0;
    auto nameWatch = withObservationTracking([&] { (void)car.name.get(); }, [&] { ++nameChanges; });
    auto priceWatch =
        withObservationTracking([&] { (void)car.price.get(); }, [&] { ++priceChanges; });

    // Assignment goes through Property::set, which passes this property's address to didSet; name
    // has another address, so its watch stays active.
    car.price = 120.0;

    EXPECT_EQ(nameChanges, 0);
    EXPECT_EQ(priceChanges, 1);
    EXPECT_TRUE(nameWatch.isActive());
    EXPECT_FALSE(priceWatch.isActive());
}

TEST(Observation, FiresOnceThenNeedsANewTrackingPass) {
    Car car;
    int changes = 0;
    auto watch = withObservationTracking([&] { (void)car.name.get(); }, [&] { ++changes; });
    car.name = "Coupe";
    car.name = "Van";
    EXPECT_EQ(changes, 1);
}

TEST(Observation, OneWriteToSeveralReadPropertiesStillFiresOnce) {
    Car car;
    int changes = 0;
    auto watch = withObservationTracking(
        [&] {
            (void)car.name.get();
            (void)car.price.get();
        },
        [&] { ++changes; });
    car.price = 1.0;
    // The write to price has already used up the one-shot watch, so this one must not count again.
    car.name = "Coupe";
    EXPECT_EQ(changes, 1);
}

TEST(Observation, DerivedValuesRegisterWhatTheyRead) {
    Car car;
    int changes = 0;
    auto watch = withObservationTracking([&] { (void)car.priceWithTax(); }, [&] { ++changes; });
    car.price = 200.0;
    EXPECT_EQ(changes, 1);
}

TEST(Observation, ModifyInPlaceNotifies) {
    Car car;
    int changes = 0;
    auto watch = withObservationTracking([&] { (void)car.extras.get(); }, [&] { ++changes; });
    car.extras.modify([](auto& extras) { extras.push_back(7); });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(car.extras.peek(), std::vector<int>{7});
}

TEST(Observation, CancelledOrDestroyedObservationIsNotCalled) {
    Car car;
    int changes = 0;
    {
        auto watch = withObservationTracking([&] { (void)car.name.get(); }, [&] { ++changes; });
    }
    auto cancelled = withObservationTracking([&] { (void)car.name.get(); }, [&] { ++changes; });
    cancelled.cancel();
    // Both subscriptions are gone by now, one through its destructor at the end of the block, the
    // other through cancel().
    car.name = "Coupe";
    EXPECT_EQ(changes, 0);
}

TEST(Observation, PeekAndUntrackedReadsAreNotRecorded) {
    Car car;
    TrackingScope scope;
    (void)car.name.peek();
    TrackingScope::untracked([&] { (void)car.price.get(); });
    EXPECT_TRUE(scope.accessList().empty());
}

TEST(Observation, InnerScopeReadsCountForTheOuterScopeToo) {
    Car car;
    TrackingScope outer;
    {
        TrackingScope inner;
        (void)car.name.get();
        EXPECT_EQ(inner.accessList().accesses().size(), 1u);
    }
    (void)car.name.get(); // read twice, listed once
    // The inner scope handed its access to the outer one when it ended. The second read has the
    // same registrar and property, so the list stays at 1.
    EXPECT_EQ(outer.accessList().accesses().size(), 1u);
}

TEST(Observation, ObserverMayStartANewObservationWhileBeingNotified) {
    Car car;
    int changes = 0;
    Observation watch;
    std::function<void()> track = [&] {
        // Assigning here replaces the Observation whose callback is still running. After "Coupe"
        // the callback counts 1 and reads name again, so "Van" reaches the new watch and makes it
        // 2.
        watch = withObservationTracking([&] { (void)car.name.get(); },
                                        [&] {
                                            ++changes;
                                            track();
                                        });
    };
    track();
    car.name = "Coupe";
    car.name = "Van";
    EXPECT_EQ(changes, 2);
}

TEST(Observation, ObjectMayDieBeforeItsObservers) {
    int changes = 0;
    // Declared outside the block so that it outlives the car; cancel() then runs with the
    // registrar already gone.
    Observation watch;
    {
        auto car = std::make_unique<Car>();
        watch = withObservationTracking([&] { (void)car->name.get(); }, [&] { ++changes; });
    }
    watch.cancel();
    EXPECT_EQ(changes, 0);
}

} // namespace
