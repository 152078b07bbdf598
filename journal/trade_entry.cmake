# Trade entry and evaluation: the add-trade and evaluation dialogs, the
# suggestion lists with their editor, and the suggestions file, which needs
# nothing but Qt Core and the JSON library (so a fuzzer can take it alone).
add_library(quorvane_suggestions_file STATIC suggestions_file.cpp)
target_include_directories(quorvane_suggestions_file PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_suggestions_file PUBLIC Qt6::Core PRIVATE quorvane_whole_file nlohmann_json::nlohmann_json)

# Modal dialogs that survive the deletion of their parent during their run.
add_library(quorvane_dialogs STATIC modal_dialogs.cpp)
target_include_directories(quorvane_dialogs PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_dialogs PUBLIC Qt6::Widgets)

add_library(quorvane_trade_entry STATIC
  screenshot_file.cpp
  trade_annotation.cpp
  customize_suggestions_dialog.cpp
  add_trade_dialog.cpp
  trade_evaluation_dialog.cpp
)
target_include_directories(quorvane_trade_entry PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_trade_entry PUBLIC quorvane_store quorvane_suggestions_file quorvane_dialogs Qt6::Widgets)
