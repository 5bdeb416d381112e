// The printed report (a click on Label10): a portrait page with the title, the date line
// for the report of the test just run, the report text and separators, then a landscape page
// with the graphs, unless the selected saved entry has none. The status line says where the
// document went (a printer, or a PDF file), or why it could not be printed.
#pragma once

namespace testdb {

class TestDatabaseCommands;

void print_report(TestDatabaseCommands& db);

}  // namespace testdb
