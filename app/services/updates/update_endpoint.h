// Where the update manifest is asked for.
#pragma once

#include <QString>
#include <QUrl>

namespace tovrin::app {

// The maker's update endpoint: TOVRIN_UPDATE_ENDPOINT from the environment when set and not
// empty, else the build's setting (the CMake cache variable of the same name).
QString defaultUpdateEndpoint();

// Whether a manifest may be fetched from `url`: https only, or http to a loopback address
// (127.0.0.0/8, ::1, "localhost"), which tests use.
bool isAllowedUpdateUrl(const QUrl& url);

}  // namespace tovrin::app
