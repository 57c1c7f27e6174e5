// A module under a registered module's name that has no registration exports.
extern "C" __attribute__((visibility("default"))) int NotARegistrationExport() { return 0; }
