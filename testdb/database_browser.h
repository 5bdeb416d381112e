// The database browser: a click in TreeView1. A recording node plays its recording; a test
// node restores the saved test into the report, notes, issue grid, mode picture and graphs
// and brings the report panel to the front; either makes the entry the selected one (the
// Tag of Label10) for the erase command and the printed report. While a test runs a saved
// test is not opened, so the running test's graph and notes stay.
#pragma once

namespace testdb {

class TestDatabaseCommands;

void open_selected_tree_node(TestDatabaseCommands& db);

}  // namespace testdb
