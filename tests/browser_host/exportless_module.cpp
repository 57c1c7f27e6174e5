// A shared object that loads but is no COM module: it exports none of the four entry points.

extern "C" int HarvexaExportlessModuleMarker() { return 1; }
