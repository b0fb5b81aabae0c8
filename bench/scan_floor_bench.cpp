// The first scan of one folder against its two floors, in one run:
//   decode   every file decoded once at full size with the formats' own library
//            calls (TurboJPEG's whole-frame call, libpng's simple reader,
//            libwebp, libtiff's RGBA reader, libheif) and nothing else;
//   +network the decode floor plus one run of the embedding network per decoded
//            photo, through the scan's own network (same ONNX Runtime session
//            and options), on an input of the network's size, nothing else;
//   scan     the library's per-photo analysis of the same files (decode,
//            orientation, thumbnail file, metadata, pixel hash, embedding,
//            quality, screenshot test), and a whole pipeline run of the folder
//            (walk, analysis, grouping).
// All run on the same thread count over a warm page cache; per format and in
// total it prints wall and process CPU seconds of each and the scan's ratios to
// both floors, and the peak resident memory.
// BMP and RAW files have no plain library call: their floor is the library's
// own decode (for RAW: the embedded preview).
//
// Usage: scan_floor_bench FOLDER [--threads N] [--rounds R]
//   --rounds  repeats each measurement and keeps the fastest (default 1).
#include <libheif/heif.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/decode.h"
#include "analysis/embedding.h"
#include "analysis/photo_analysis.h"
#include "analysis/pipeline.h"
#include "analysis/thumbnail_batch.h"

namespace tovrin {
namespace {

enum class Kind { Jpeg, Png, Tiff, WebP, Bmp, Heic, Raw };
constexpr const char* kKindNames[] = {"jpeg", "png", "tiff", "webp", "bmp", "heic", "raw"};

std::optional<Kind> kind_of(const std::filesystem::path& path) {
  if (decode::is_heic_extension(path)) return Kind::Heic;
  if (decode::is_raw_extension(path)) return Kind::Raw;
  const std::string e = decode::lower_extension(path).value_or("");
  if (e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif") return Kind::Jpeg;
  if (e == "png") return Kind::Png;
  if (e == "tif" || e == "tiff") return Kind::Tiff;
  if (e == "webp") return Kind::WebP;
  if (e == "bmp" || e == "dib") return Kind::Bmp;
  return std::nullopt;
}

struct File {
  std::filesystem::path path;
  uint64_t size = 0;
  int64_t mtime = 0;
  Kind kind = Kind::Jpeg;
};

// Pixel buffers of the floor are left uninitialised, as a decoder's own would be.
std::unique_ptr<uint8_t[]> pixel_buffer(size_t bytes) { return std::unique_ptr<uint8_t[]>(new uint8_t[bytes]); }

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- The floor: one full-size decode per file, plain library calls ----

bool floor_jpeg(const std::vector<uint8_t>& bytes) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  bool ok = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colourspace) == 0;
  if (ok) {
    const bool grey = colourspace == TJCS_GRAY;
    const auto pixels = pixel_buffer(size_t(width) * height * (grey ? 1 : 3));
    ok = tjDecompress2(handle, bytes.data(), bytes.size(), pixels.get(), width, 0, height, grey ? TJPF_GRAY : TJPF_RGB,
                       0) == 0;
  }
  tjDestroy(handle);
  return ok;
}

bool floor_png(const std::vector<uint8_t>& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  const auto pixels = pixel_buffer(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool floor_webp(const std::vector<uint8_t>& bytes) {
  int width = 0, height = 0;
  uint8_t* pixels = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  WebPFree(pixels);
  return pixels != nullptr;
}

bool floor_tiff(const std::filesystem::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return false;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  const auto pixels = pixel_buffer(size_t(width) * height * 4);
  const bool ok = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(pixels.get()),
                                            ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(tiff);
  return ok;
}

bool floor_heic(const std::filesystem::path& path) {
  heif_context* context = heif_context_alloc();
  bool ok = heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok;
  heif_image_handle* handle = nullptr;
  ok = ok && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
  heif_image* image = nullptr;
  ok = ok && heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code ==
                 heif_error_Ok;
  if (image != nullptr) heif_image_release(image);
  if (handle != nullptr) heif_image_handle_release(handle);
  heif_context_free(context);
  return ok;
}

bool decode_floor(const File& file) {
  switch (file.kind) {
    case Kind::Jpeg:
      return floor_jpeg(read_file(file.path));
    case Kind::Png:
      return floor_png(read_file(file.path));
    case Kind::WebP:
      return floor_webp(read_file(file.path));
    case Kind::Tiff:
      return floor_tiff(file.path);
    case Kind::Heic:
      return floor_heic(file.path);
    case Kind::Bmp:
    case Kind::Raw:
      return decode::decode_image(file.path).ok();
  }
  return false;
}

// The decode floor, then one network run on an input of the network's size.
bool decode_and_network_floor(const File& file, embedding::Network& network) {
  if (!decode_floor(file)) return false;
  static const std::vector<float> input(size_t(3) * embedding::INPUT_SIDE * embedding::INPUT_SIDE, 0.0f);
  return embedding::run_network(network, input).has_value();
}

// ---- Measuring ----

// Wall and process CPU seconds of one measurement.
struct Spent {
  double wall = 0.0;
  double cpu = 0.0;
};

double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Options {
  std::filesystem::path folder;
  int threads = int(std::thread::hardware_concurrency());
  int rounds = 1;
};

// Wall and CPU seconds of `work`, the fastest (by wall time) of `rounds` runs.
Spent time_rounds(const Options& options, const std::function<void()>& work, const std::function<void()>& before) {
  Spent best{1e300, 0.0};
  for (int round = 0; round < options.rounds; ++round) {
    if (before) before();
    const double cpu_start = process_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (wall < best.wall) best = {wall, process_cpu_seconds() - cpu_start};
  }
  return best;
}

// The same for `work` over `files` on `threads` threads.
Spent time_parallel(const std::vector<const File*>& files, const Options& options,
                    const std::function<void(const File&)>& work, const std::function<void()>& before = {}) {
  return time_rounds(
      options,
      [&] {
        tbb::task_arena arena(options.threads);
        arena.execute([&] { tbb::parallel_for(size_t(0), files.size(), [&](size_t i) { work(*files[i]); }); });
      },
      before);
}

// The library's per-photo analysis of `files` as the scan runs it, its
// thumbnails flushed to disk a group at a time.
Spent time_analysis(const std::vector<const File*>& files, const Options& options, const PipelineConfig& config,
                    const std::function<void()>& before) {
  return time_rounds(
      options,
      [&] {
        thumbnail_writer::ThumbnailBatch thumbnails;
        tbb::task_arena arena(options.threads);
        arena.execute([&] {
          tbb::parallel_for(size_t(0), files.size(), [&](size_t i) {
            const thumbnail_writer::ThumbnailBatchScope scope(thumbnails);
            pipeline::analyze_one(files[i]->path, files[i]->size, files[i]->mtime, 0, config);
          });
        });
      },
      before);
}

void print_row(const char* name, size_t files, const Spent& decode, const Spent& network, const Spent& scan,
               const char* note = "") {
  std::printf("%-6s %6zu %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %6.2f %6.2f %6.2f %6.2f%s\n", name, files, decode.wall,
              decode.cpu, network.wall, network.cpu, scan.wall, scan.cpu, scan.wall / decode.wall,
              scan.cpu / decode.cpu, scan.wall / network.wall, scan.cpu / network.cpu, note);
}

std::vector<File> list_files(const std::filesystem::path& folder) {
  std::vector<File> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::optional<Kind> kind = kind_of(entry.path());
    if (!kind) continue;
    struct stat status {};
    if (::stat(entry.path().c_str(), &status) != 0) continue;
    files.push_back({entry.path(), uint64_t(status.st_size), int64_t(status.st_mtime), *kind});
  }
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path < b.path; });
  return files;
}

double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

int run(const Options& options) {
  const std::vector<File> files = list_files(options.folder);
  std::map<Kind, std::vector<const File*>> by_kind;
  std::vector<const File*> all;
  for (const File& file : files) {
    by_kind[file.kind].push_back(&file);
    all.push_back(&file);
  }
  // Warm page cache and a loaded network before anything is timed.
  for (const File& file : files) read_file(file.path);
  const std::shared_ptr<embedding::Network> network = embedding::model();
  const auto decode_only = [](const File& f) { decode_floor(f); };
  const auto decode_and_network = [&](const File& f) { decode_and_network_floor(f, *network); };

  const std::filesystem::path thumbnails =
      std::filesystem::temp_directory_path() / ("tovrin-floor-bench-" + std::to_string(getpid()));
  auto fresh_thumbnails = [&] {
    std::filesystem::remove_all(thumbnails);
    std::filesystem::create_directories(thumbnails);
  };
  PipelineConfig config;
  config.thumbnails_dir = thumbnails;

  std::printf("%zu files, %d threads, best of %d; seconds of wall and process CPU time\n", files.size(),
              options.threads, options.rounds);
  std::printf("%-6s %6s %8s %8s %8s %8s %8s %8s %6s %6s %6s %6s\n", "format", "files", "dec wall", "dec cpu",
              "+nn wall", "+nn cpu", "scanwall", "scan cpu", "/dec w", "/dec c", "/nn w", "/nn c");
  Spent decode_total, network_total, analysis_total;
  const auto add = [](Spent& sum, const Spent& part) {
    sum.wall += part.wall;
    sum.cpu += part.cpu;
  };
  for (const auto& [kind, list] : by_kind) {
    const Spent decode = time_parallel(list, options, decode_only);
    const Spent network_floor = time_parallel(list, options, decode_and_network);
    const Spent analysis = time_analysis(list, options, config, fresh_thumbnails);
    add(decode_total, decode);
    add(network_total, network_floor);
    add(analysis_total, analysis);
    print_row(kKindNames[int(kind)], list.size(), decode, network_floor, analysis);
  }
  const Spent decode = time_parallel(all, options, decode_only);
  const Spent network_floor = time_parallel(all, options, decode_and_network);
  const double floor_rss = peak_rss_mib();
  print_row("sum", files.size(), decode_total, network_total, analysis_total, "   (sums of the formats)");

  // The whole pipeline over the folder, on the same thread count.
  setenv("TOVRIN_MAX_DECODE_THREADS", std::to_string(options.threads).c_str(), 1);
  const std::vector<ScanRoot> roots = {{options.folder, nullptr}};
  const Spent scan = time_rounds(
      options,
      [&] {
        pipeline::run_pipeline_cancellable(
            roots, config, [](uint64_t, uint64_t) {}, [] { return false; });
      },
      fresh_thumbnails);
  print_row("total", files.size(), decode, network_floor, scan, "   (whole pipeline: walk, analysis, grouping)");
  std::printf("peak resident memory: %.0f MiB after the floor, %.0f MiB after the scans\n", floor_rss, peak_rss_mib());
  std::filesystem::remove_all(thumbnails);
  return 0;
}

}  // namespace
}  // namespace tovrin

int main(int argc, char** argv) {
  tovrin::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) {
      options.threads = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--rounds" && i + 1 < argc) {
      options.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (options.folder.empty() && !arg.starts_with("--")) {
      options.folder = arg;
    } else {
      options.folder.clear();
      break;
    }
  }
  if (options.folder.empty()) {
    std::fprintf(stderr, "usage: %s FOLDER [--threads N] [--rounds R]\n", argv[0]);
    return 2;
  }
  return tovrin::run(options);
}
