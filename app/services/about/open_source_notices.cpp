/*
 * Builds the lists of licence entries from text resources, and hands the registry the functions
 * that make them rather than finished lists. Each call of a list function therefore reads its
 * resources again.
 */
#include "services/about/open_source_notices.h"

#include <QFile>

namespace tovrin::app {

namespace {

// A licence text shipped as a resource; empty when it is missing from the build.
QString shippedText(const QString& name) {
  QFile file(QStringLiteral(":/assets/licences/") + name + QStringLiteral(".txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).trimmed();
}

// The resource name must equal the file's name without its extension: "sqlite" is read from
// ":/assets/licences/sqlite.txt".
struct Component {
  const char* heading;
  const char* text;  // the resource's name
};

// In the order the notices page lists them.
constexpr Component kKernelComponents[] = {
    {"SQLite", "sqlite"},
    {"BLAKE3", "blake3"},
    {"ONNX Runtime", "onnxruntime"},
    {"ONNX Runtime third-party components", "onnxruntime_third_party"},
    {"MobileNetV2 (ImageNet weights)", "mobilenetv2"},
    {"libjpeg-turbo", "libjpeg_turbo"},
    {"libpng", "libpng"},
    {"LibTIFF", "libtiff"},
    {"libwebp", "libwebp"},
    {"libheif", "libheif"},
    {"oneTBB", "onetbb"},
    {"OpenBLAS", "openblas"},
    {"nlohmann/json", "nlohmann_json"},
    {"ICU", "icu"},
};

}  // namespace

std::vector<LicenceEntry> kernelLibLicenseEntries() {
  std::vector<LicenceEntry> entries;
  for (const Component& component : kKernelComponents) {
    // A component whose text cannot be read still gets its entry, with the heading and an empty
    // text, so the list keeps its length and order.
    entries.push_back({{QString::fromUtf8(component.heading)}, shippedText(QString::fromLatin1(component.text))});
  }
  return entries;
}

std::vector<LicenceEntry> toolkitLicenceEntries() {
  return {{{QStringLiteral("Qt")}, shippedText(QStringLiteral("qt"))},
          {{QStringLiteral("QCoro")}, shippedText(QStringLiteral("qcoro"))}};
}

void registerOpenSourceNotices(LicenceRegistry& registry) {
  registry.setSource(QStringLiteral("libtovrin_bridge"), kernelLibLicenseEntries);
  registry.setSource(QStringLiteral("toolkit"), toolkitLicenceEntries);
}

}  // namespace tovrin::app
