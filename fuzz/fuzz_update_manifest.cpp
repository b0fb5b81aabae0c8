// Feeds arbitrary responses to the handling of the update manifest: the body decoded by
// the response's content type, then parsed and checked as a manifest. A manifest that is
// not valid may only be refused with InvalidUpdateManifest (anything else thrown escapes
// and is a finding); the release a valid one offers goes through the version comparison
// the checker makes (release_version.h), which must order it consistently.
//
// Input: the Content-Type header up to the first newline, then the body.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "packages/ui_kit/manifest_body.h"
#include "services/updates/release_version.h"
#include "services/updates/update_checker.h"
#include "services/updates/update_manifest.h"

namespace {

using namespace tovrin::app;

// The order of `version` against a few running versions is antisymmetric.
void checkOrder(const ReleaseVersion& version) {
  for (const char* running : {"1.0.0", "0.0.0", "1.0.0-beta.2", "18446744073709551615.0.0+b.1"}) {
    const auto other = ReleaseVersion::parse(QString::fromLatin1(running));
    if (!other) __builtin_trap();
    const int there = compareReleaseVersions(version, *other);
    const int back = compareReleaseVersions(*other, version);
    if ((there > 0) != (back < 0) || (there == 0) != (back == 0)) __builtin_trap();
  }
  if (compareReleaseVersions(version, version) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype newline = input.indexOf('\n');
  const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
  const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
  try {
    const UpdateManifest manifest = UpdateManifest::parse(decodeManifestBody(body, contentType));
    const auto release = manifest[updatePlatformKey()];
    if (!release) return 0;
    if (const auto version = ReleaseVersion::parse(release->latest)) checkOrder(*version);
  } catch (const InvalidUpdateManifest&) {
  }
  return 0;
}
