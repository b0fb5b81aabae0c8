// What the application gives the usage statistics when it starts them (usage_setup.h builds
// it); the recorder keeps it unchanged.
#pragma once

#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "services/usage/usage_enums.h"
#include "services/usage/usage_state_store.h"

namespace tovrin::app::usage {

struct UsageConfig {
  std::shared_ptr<UsageStateStore> store;  // must be set
  bool allowed = false;                    // false: nothing is recorded or sent at all
  bool defaultOn = false;                  // counting is on while the user has made no choice
  std::string version;                     // the application's version text
  std::function<UsageLocale()> locale = [] { return UsageLocale::en; };  // asked afresh each day state
  std::function<int()> roll = [] { return 0; };               // a uniformly random 0..99 from a secure source
  QUrl endpoint;                                              // the https origin; requests replace its path
  const platform::Clock* clock = &platform::Clock::system();  // outlives the recorder
  std::chrono::milliseconds requestLimit{10'000};             // for each whole request
};

}  // namespace tovrin::app::usage
