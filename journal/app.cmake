# Quorvane's application shell (start-up, splash, themes, main window and its
# commands) and the Quorvane program, with its translation and pictures.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools Charts)

# The colour themes and the chart colour defaults they set, read by the shell
# and by the charts.
add_library(quorvane_theme STATIC
  chart_defaults.cpp
  theme_manager.cpp
)
target_include_directories(quorvane_theme PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_theme PUBLIC Qt6::Widgets nlohmann_json::nlohmann_json PRIVATE quorvane_whole_file)

# The chart layer on Qt Charts (figure canvas, ticks, texts, hover cursor,
# navigation toolbar) and the account view's chart widgets built on it.
add_library(quorvane_charts STATIC
  chart_ticks.cpp
  chart_items.cpp
  chart_line.cpp
  chart_canvas.cpp
  hover_cursor.cpp
  chart_host.cpp
  navigation_toolbar.cpp
  themed_navigation_toolbar.cpp
  pie_chart_canvas.cpp
  plot_canvas.cpp
)
target_include_directories(quorvane_charts PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_charts PUBLIC quorvane_store quorvane_theme quorvane_trade_entry Qt6::Widgets
  Qt6::Charts PRIVATE nlohmann_json::nlohmann_json)

# The behavioural analysis: the scoring, the batch run with its result files,
# and the analysis window with its detail dialogs.
add_library(quorvane_behaviour STATIC
  analyse_compportemental.cpp
  analyse_compportemental_window.cpp
)
target_include_directories(quorvane_behaviour PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_behaviour PUBLIC quorvane_store Qt6::Widgets nlohmann_json::nlohmann_json)

# The account reports (PDF on libharu, HTML with chart images), the report
# choice, the trade analysis and the statistics documentation.
find_library(HPDF_LIBRARY hpdf REQUIRED)
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
add_library(quorvane_reports STATIC
  proposed_file_name.cpp
  pdf_page.cpp
  report_charts.cpp
  report_generator.cpp
  report_choice_dialog.cpp
  trades_analyse.cpp
  advanced_stats_help.cpp
)
target_include_directories(quorvane_reports PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" PRIVATE "${HPDF_INCLUDE_DIR}")
target_link_libraries(quorvane_reports PUBLIC quorvane_store quorvane_theme quorvane_charts Qt6::Widgets
  PRIVATE "${HPDF_LIBRARY}")

# Everything but the entry, so the tests can build the real windows.
add_library(quorvane_shell STATIC
  language_setting.cpp
  custom_table_widget_item.cpp
  consistency_widget.cpp
  account_tab.cpp
  sync_client_process.cpp
  capital_data.cpp
  suivi_capital_module.cpp
  calculator_fields.cpp
  risk_management_dialog.cpp
  averaging_down_dialog.cpp
  main_window.cpp
  splash_screen.cpp
  startup.cpp
)
target_include_directories(quorvane_shell PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(quorvane_shell PUBLIC quorvane_store quorvane_theme quorvane_charts quorvane_trade_entry
  quorvane_behaviour quorvane_reports Qt6::Widgets nlohmann_json::nlohmann_json)

add_executable(Quorvane WIN32 main.cpp)
target_link_libraries(Quorvane PRIVATE quorvane_shell)
set_target_properties(Quorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QK_BIN_DIR}")

# The English translation: lupdate keeps translations/app_en.ts in step with
# every journal source (build the target Quorvane_lupdate), and the build
# compiles it to bin/translations/app_en.qm, where the program looks for it.
set(QV_TS_FILE "${CMAKE_CURRENT_SOURCE_DIR}/translations/app_en.ts")
file(GLOB QV_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
set_source_files_properties("${QV_TS_FILE}" PROPERTIES OUTPUT_LOCATION "${QK_BIN_DIR}/translations")
qt_add_lupdate(Quorvane TS_FILES "${QV_TS_FILE}" SOURCES ${QV_TRANSLATED_SOURCES}
  OPTIONS -locations none -no-obsolete)
qt_add_lrelease(Quorvane TS_FILES "${QV_TS_FILE}" QM_FILES_OUTPUT_VARIABLE QV_QM_FILES)
set(QV_QM_FILE "${QK_BIN_DIR}/translations/app_en.qm" CACHE INTERNAL "The compiled English translation")

# The splash picture and the window icon, beside the program.
foreach(picture starter.dat pix.dat)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/Datas/${picture}" "${QK_BIN_DIR}/Datas/${picture}" COPYONLY)
endforeach()
# The reports' banner, our own artwork.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/images/banner.png" "${QK_BIN_DIR}/images/banner.png" COPYONLY)
