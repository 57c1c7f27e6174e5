// A module loaded by the folder tests to find where it lives.
extern "C" int harvexa_test_module_marker() { return 1; }
