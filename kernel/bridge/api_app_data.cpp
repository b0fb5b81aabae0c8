/*
 * Forwards the path to the core data-root setter and keeps no state here.
 */
#include "bridge/api_app_data.h"

#include "core/app_data.h"

namespace tovrin::api {

void init_app_data_dir(const std::string& path) { app_data::set_app_data_root(path); }

}  // namespace tovrin::api
