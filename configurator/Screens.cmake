# The configurator's screens and its app entry, on the UI runtime and the persistent store.
# Included by this folder's CMakeLists.txt.
set(screens_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(velmora_screens
    ${screens_dir}/AccessoriesTableView.cpp
    ${screens_dir}/AccessoryView.cpp
    ${screens_dir}/AddressFormView.cpp
    ${screens_dir}/EditAccessoriesView.cpp
    ${screens_dir}/EditAccessoryView.cpp
    ${screens_dir}/EditSpecialView.cpp
    ${screens_dir}/EditSpecialsView.cpp
    ${screens_dir}/EditVehicleView.cpp
    ${screens_dir}/EditVehiclesView.cpp
    ${screens_dir}/HelpSheet.cpp
    ${screens_dir}/HelpView.cpp
    ${screens_dir}/OrderSheet.cpp
    ${screens_dir}/PriceText.cpp
    ${screens_dir}/PurchaseOrderView.cpp
    ${screens_dir}/SelectionDetailsView.cpp
    ${screens_dir}/SettingsSheet.cpp
    ${screens_dir}/StatisticsView.cpp
    ${screens_dir}/CalculatorView.cpp
    ${screens_dir}/ContentView.cpp
    ${screens_dir}/Item.cpp
    ${screens_dir}/LocalizedStrings.cpp
    ${screens_dir}/SelectableAccessoryView.cpp
    ${screens_dir}/SpecialView.cpp
    ${screens_dir}/SpecialsView.cpp
    ${screens_dir}/VehicleView.cpp
    ${screens_dir}/VehiclesTableView.cpp
    ${screens_dir}/iOS_VelmoraApp.cpp)
add_library(velmora::screens ALIAS velmora_screens)
target_link_libraries(velmora_screens PUBLIC velmora::model platform::ui platform::persistence)

add_unit_test(velmora_screen_tests
    SOURCES ${screens_dir}/tests/AccessoriesTableViewTest.cpp
            ${screens_dir}/tests/CalculatorViewTest.cpp
            ${screens_dir}/tests/ContentViewTest.cpp
            ${screens_dir}/tests/SpecialsViewTest.cpp
            ${screens_dir}/tests/VehiclesTableViewTest.cpp
            ${screens_dir}/tests/SheetsTest.cpp
            ${screens_dir}/tests/EditListsTest.cpp
            ${screens_dir}/tests/EditFormsTest.cpp
            ${screens_dir}/tests/OrderFormTest.cpp
            ${screens_dir}/tests/StatisticsViewTest.cpp
    LIBS velmora::screens platform::ui_testing)
target_compile_definitions(velmora_screen_tests PRIVATE
    VELMORA_RESOURCES_DIR="${screens_dir}/Resources")
