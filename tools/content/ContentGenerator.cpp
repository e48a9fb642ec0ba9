/*
 * Turns JSON data files into bundles, sounds, images, particle configurations and enciphered game
 * definitions on disk. run() sorts the files and hands each to generateFile(), which claims an
 * item's output name, encodes the item in memory and passes the bytes to write(). The list of
 * claimed names lasts for the whole run, the map of armature names for one data file.
 * writeDefinition() checks a definition against both, so it has to come after the other sections.
 * Errors in the data are thrown and become a failed Status in run().
 */
#include "ContentGenerator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "BundleBuilder.h"
#include "ImageWriter.h"
#include "Picture.h"
#include "PictureKinds.h"
#include "SoundSynth.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Des.h"
#include "platform/json/Json.h"

namespace velloran::content {
namespace {

using Json = nlohmann::json;

// Gives an empty vector both for a file that cannot be opened and for one with no content. A
// caller that needs to tell them apart must ask whether the file exists, as write() does.
std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The length test comes first because sizes are unsigned: for "a" and ".wav", 1 - 4 would wrap
    // round to a huge offset.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// The armature names a bundle item makes: those of its skeletons, and one per picture when it has
// "pictureArmatures".
std::set<std::string> armatureNames(const Json& bundle) {
    // A set, because names may repeat between skeletons and pictures and the later check only asks
    // whether a name is present.
    std::set<std::string> names;
    for (const Json& skeleton : bundle.value("skeletons", Json::array())) {
        for (const Json& armature : skeleton.value("armatures", Json::array())) {
            names.insert(armature.value("name", std::string()));
        }
    }
    if (bundle.contains("pictureArmatures")) {
        for (const Json& atlas : bundle.value("atlases", Json::array())) {
            for (const Json& picture : atlas.value("pictures", Json::array())) {
                names.insert(picture.value("name", std::string()));
            }
        }
    }
    return names;
}

// Returns a reference to the list under `key`, or to an empty array when the key is missing or
// holds something else, so that callers can loop without testing. The fallback is static because a
// reference to a local would dangle.
const Json& listAt(const Json& object, const char* key) {
    static const Json empty = Json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// Game-definition key text -> the 8 DES key bytes: Base64 of 16 hexadecimal digits.
std::string definitionKeyBytes(const std::string& keyText, const std::string& where) {
    if (keyText.empty()) {
        throw std::runtime_error(where + ": a definition needs the game-definition key (--config SETTINGS)");
    }
    const auto hex = pf::codec::Base64::decode(keyText);
    if (!hex) throw std::runtime_error(where + ": the game-definition key is not Base64: " + hex.error());
    const auto key = pf::codec::Des::keyFromHex(hex.value());
    if (!key)
        throw std::runtime_error(where + ": the game-definition key is not 16 hex digits: " + key.error());
    return key.value();
}

// A particle configuration in the Particle Designer layout: one element per parameter (in key
// order), a number as its `value` attribute, an object's numbers as attributes of their own names
// (`x` and `y`, or `red`, `green`, `blue` and `alpha`).
std::vector<uint8_t> particleConfigXml(const Json& config, const std::string& where) {
    // An item without "config" arrives here as null, the caller's fallback, and is refused by the
    // object test.
    if (!config.is_object() || config.empty()) {
        throw std::runtime_error(where + ": needs a \"config\" object of parameters");
    }
    std::string xml = "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n";
    // nlohmann::json keeps object keys sorted, so the order in the data file has no effect on the
    // bytes. For example {"speed": 120} becomes a speed element with value="120", and {"gravity":
    // {"y": -5, "x": 0}} a gravity element with x="0" before y="-5".
    for (const auto& [parameter, value] : config.items()) {
        xml += "  <" + parameter;
        if (value.is_number()) {
            xml += " value=\"" + value.dump() + "\"";
        } else if (value.is_object()) {
            for (const auto& [attribute, number] : value.items()) {
                if (!number.is_number()) {
                    throw std::runtime_error(where + ": " + parameter + "." + attribute + " is not a number");
                }
                xml += " " + attribute + "=\"" + number.dump() + "\"";
            }
        } else {
            throw std::runtime_error(where + ": " + parameter + " is neither a number nor an object");
        }
        xml += "/>\n";
    }
    xml += "</particleEmitterConfig>\n";
    return bytesOf(xml);
}

}  // namespace

ContentGenerator::ContentGenerator(OutputRoots roots, std::string definitionKey)
    : roots_(std::move(roots)), definitionKey_(std::move(definitionKey)) {}

// Works on the text before any path is built, so that each segment is judged exactly as written.
// Nothing on disk is looked at, so the file need not exist.
pf::core::Result<std::filesystem::path> ContentGenerator::resolve(std::string_view output) const {
    using R = pf::core::Result<std::filesystem::path>;
    const std::string text(output);
    if (text.empty() || text.front() == '/')
        return R::failure("output \"" + text + "\" is not a relative path");
    if (text.find('\\') != std::string::npos || text.find('\0') != std::string::npos) {
        return R::failure("output \"" + text + "\" holds a backslash or NUL");
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // Splits at each '/' and keeps empty pieces: "content//a" gives "content", "" and "a", and a
    // trailing slash gives an empty last piece. The loop after this one refuses both.
    while (true) {
        const std::size_t slash = text.find('/', start);
        segments.push_back(
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (const auto& s : segments) {
        if (s.empty() || s == "." || s == "..")
            return R::failure("output \"" + text + "\" has an empty, . or .. segment");
    }
    // A lone "content" has passed the checks so far but would name the root folder itself.
    if (segments.size() < 2) return R::failure("output \"" + text + "\" names no file below its root");
    std::filesystem::path root;
    if (segments[0] == "resources")
        root = roots_.resources;
    else if (segments[0] == "content")
        root = roots_.content;
    else if (segments[0] == "tests")
        root = roots_.tests;
    else
        return R::failure("output \"" + text + "\" starts with an unknown root \"" + segments[0] + "\"");
    // A root may be left empty in OutputRoots; that is an error only once an output asks for it.
    if (root.empty()) return R::failure("no folder given for the root \"" + segments[0] + "\"");
    std::filesystem::path path = root;
    // Starts at 1 because segment 0 has been replaced by the root folder: "content/game/a.png"
    // becomes game/a.png below roots_.content.
    for (std::size_t i = 1; i < segments.size(); ++i) path /= segments[i];
    return path;
}

pf::core::Status ContentGenerator::run(const std::filesystem::path& dataDir) {
    // Reset here so that written() and unchanged() describe this run alone.
    written_ = 0;
    unchanged_ = 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        return pf::core::Status::failure("no content data folder " + dataDir.string());
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // The directory iterator gives no fixed order. Sorting makes the processing order, and with it
    // which of several errors is reported, the same from run to run.
    std::sort(files.begin(), files.end());
    // Shared by all data files, so two of them claiming the same output are caught as well as two
    // items of one file.
    std::vector<std::string> seen;
    try {
        for (const auto& file : files) generateFile(file, seen);
    } catch (const std::exception& e) {
        // The first error ends the run. Files written before it stay on disk and remain counted in
        // written_.
        return pf::core::Status::failure(e.what());
    }
    return {};
}

// Handles one data file section by section; a missing section counts as an empty list. `seen`
// holds the output names claimed so far in the run and grows with each item.
void ContentGenerator::generateFile(const std::filesystem::path& file, std::vector<std::string>& seen) {
    const std::string name = file.filename().string();
    const auto bytes = readBytes(file);
    const auto parsed =
        pf::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed) throw std::runtime_error(file.string() + ": " + parsed.error());
    const Json& data = *parsed;
    if (!data.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");

    // Claims an item's output name and resolves it, throwing if the name is missing, taken or
    // refused. Names are compared as text. The name is returned beside the path because the
    // sections below pick the format by its ending and the armature map is keyed by it.
    auto target = [&](const Json& item, const std::string& where) {
        if (!item.is_object() || !item.contains("output") || !item["output"].is_string()) {
            throw std::runtime_error(where + ": needs an \"output\"");
        }
        const std::string output = item["output"].get<std::string>();
        if (std::find(seen.begin(), seen.end(), output) != seen.end()) {
            throw std::runtime_error(where + ": output \"" + output + "\" is made twice");
        }
        seen.push_back(output);
        auto path = resolve(output);
        if (!path.ok()) throw std::runtime_error(where + ": " + path.error());
        return std::make_pair(output, path.value());
    };

    // Keyed by output name rather than by a bundle's own name, because a definition points to its
    // bundles by url.
    std::map<std::string, std::set<std::string>> armaturesByOutput;
    for (const Json& bundle : data.value("bundles", Json::array())) {
        const std::string where = name + " bundle " + bundle.value("output", std::string("?"));
        const auto [output, path] = target(bundle, where);
        write(path, buildBundle(bundle, where));
        armaturesByOutput[output] = armatureNames(bundle);
    }
    for (const Json& sound : data.value("sounds", Json::array())) {
        const std::string where = name + " sound " + sound.value("output", std::string("?"));
        const auto [output, path] = target(sound, where);
        // synthesise() sets the rate, so it must run before the rate is read.
        int rate = 0;
        const std::vector<int16_t> samples = synthesise(sound, where, rate);
        const auto wav = encodeWav(samples, rate);
        if (endsWith(output, ".wav"))
            write(path, wav);
        else if (endsWith(output, ".mp3"))
            write(path, encodeMp3(wav, path.parent_path() / ".scratch"));
        else
            throw std::runtime_error(where + ": a sound is a .wav or an .mp3");
        // This also runs for a .wav. With an error code, remove() does not throw when the path is
        // absent or is a folder that still has files in it.
        std::error_code ec;
        std::filesystem::remove(path.parent_path() / ".scratch", ec);
    }
    for (const Json& image : data.value("images", Json::array())) {
        const std::string where = name + " image " + image.value("output", std::string("?"));
        const auto [output, path] = target(image, where);
        // What Picture checks and draws is the expanded result, not the item's own "picture"
        // value.
        const Picture picture(expandPictureKind(image.value("picture", Json()), where), where);
        const Pixels pixels = picture.render(image.value("scale", 1.0));
        if (endsWith(output, ".png")) {
            write(path, encodePng(pixels));
        } else if (endsWith(output, ".jpg") || endsWith(output, ".jpeg")) {
            // JPEG has no alpha channel, so the picture is laid on a colour, black unless the item
            // names one. The 0..1 channels are packed as 0xRRGGBB for encodeJpeg(); an alpha given
            // in the colour is not used.
            const Rgba bg = parseColor(image.value("background", std::string("#000000")), where);
            const auto rgb = (static_cast<uint32_t>(bg.r * 255) << 16) |
                             (static_cast<uint32_t>(bg.g * 255) << 8) | static_cast<uint32_t>(bg.b * 255);
            write(path, encodeJpeg(pixels, image.value("quality", 88), rgb));
        } else {
            throw std::runtime_error(where + ": an image is a .png or a .jpg");
        }
    }
    for (const Json& item : data.value("particles", Json::array())) {
        const std::string where = name + " particles " + item.value("output", std::string("?"));
        const auto [output, path] = target(item, where);
        write(path, particleConfigXml(item.value("config", Json()), where));
    }
    // Last, so that the files a definition lists are made already.
    for (const Json& item : data.value("definitions", Json::array())) {
        writeDefinition(item, name + " definition " + item.value("output", std::string("?")),
                        armaturesByOutput, seen);
    }
}

// Checks a definition against what generateFile() has made so far, then writes the same text
// twice, readable and enciphered. The url and armature checks come before the first write, so a
// definition that fails them leaves neither file behind.
void ContentGenerator::writeDefinition(const Json& item, const std::string& where,
                                       const std::map<std::string, std::set<std::string>>& armaturesByOutput,
                                       std::vector<std::string>& seen) {
    static constexpr std::string_view kCipherName = "config.bin";
    const std::string output = item.value("output", std::string());
    // The slash is part of the suffix, so "content/a/myconfig.bin" is refused although it ends in
    // the cipher file's name.
    if (!endsWith(output, "/" + std::string(kCipherName))) {
        throw std::runtime_error(where + ": a definition's output is \"<folder>/config.bin\"");
    }
    // Keeps the trailing slash: "content/a/config.bin" gives "content/a/", ready for a url or file
    // name to be appended.
    const std::string folder = output.substr(0, output.size() - kCipherName.size());
    // One arm is an existing value and the other a temporary, so the conditional yields a copy;
    // binding it to a const reference keeps it alive to the end of the function.
    const Json& definition = item.contains("definition") ? item["definition"] : Json();
    if (!definition.is_object()) throw std::runtime_error(where + ": needs a \"definition\" object");

    // Every listed file is made by this data file below the game folder.
    std::map<std::string, std::string> bundleOutputs;  // graphics asset name -> output
    // Joins the url to the game folder and looks for the result among the claimed outputs: "a.zip"
    // under "content/g/" must have been claimed as "content/g/a.zip". Returns that full name so
    // that a graphics asset can be tied to its bundle.
    auto checkUrl = [&](const Json& entry, const char* list) {
        const std::string url = entry.is_object() ? entry.value("url", std::string()) : std::string();
        const std::string file = folder + url;
        if (url.empty() || !resolve(file).ok() || std::find(seen.begin(), seen.end(), file) == seen.end()) {
            throw std::runtime_error(where + ": " + list + " url \"" + url + "\" is not a file made here");
        }
        return file;
    };
    for (const Json& entry : listAt(definition, "graphicsAssets")) {
        // The right side of the assignment is evaluated first, so an entry that is not an object
        // is refused by checkUrl() before value() is called on it. If two entries share a name,
        // the later one counts.
        bundleOutputs[entry.value("name", std::string())] = checkUrl(entry, "graphicsAssets");
    }
    for (const Json& entry : listAt(definition, "soundAssets")) checkUrl(entry, "soundAssets");

    // Every picture the definition places is an armature of the bundle it names.
    auto checkLocation = [&](const Json& entry, const std::string& what) {
        const std::string bundle = entry.value("bundle", std::string());
        const std::string location = entry.value("location", std::string());
        const auto file = bundleOutputs.find(bundle);
        if (file == bundleOutputs.end()) {
            throw std::runtime_error(where + ": " + what + " names no graphics asset \"" + bundle + "\"");
        }
        // Second step of the lookup, from output name to armature names. It can fail after the
        // first succeeded, because a graphics asset's url may point at an output that is not a
        // bundle, such as a sound.
        const auto names = armaturesByOutput.find(file->second);
        if (names == armaturesByOutput.end() || !names->second.count(location)) {
            throw std::runtime_error(where + ": " + what + " \"" + location + "\" is no armature of " +
                                     bundle);
        }
    };
    // Kept in a variable because listAt() returns a reference into it; a temporary in the loop
    // header could be destroyed before the loop body runs.
    const Json symbols = definition.value("symbols", Json::object());
    for (const Json& symbol : listAt(symbols, "symbolList")) {
        checkLocation(symbol, "symbol " + symbol.value("name", std::string("?")));
    }
    for (const Json& asset : listAt(definition, "assets")) {
        checkLocation(asset, "asset " + asset.value("id", std::string("?")));
    }

    const std::string plain = definition.dump(1) + "\n";
    // Enciphered before either file is written, so a missing or malformed key does not leave a
    // config.json without its config.bin.
    const auto cipher = pf::codec::Des::encryptEcb(definitionKeyBytes(definitionKey_, where), plain);
    if (!cipher) throw std::runtime_error(where + ": " + cipher.error());
    // Both names are claimed here, since definitions do not pass through target() and the item
    // itself names only config.bin. An item that already made either name stops the run.
    for (const auto& [file, bytes] :
         {std::pair{folder + "config.json", bytesOf(plain)}, std::pair{output, bytesOf(cipher.value())}}) {
        if (std::find(seen.begin(), seen.end(), file) != seen.end()) {
            throw std::runtime_error(where + ": output \"" + file + "\" is made twice");
        }
        seen.push_back(file);
        auto path = resolve(file);
        if (!path.ok()) throw std::runtime_error(where + ": " + path.error());
        write(path.value(), bytes);
    }
}

void ContentGenerator::write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The existence test matters for empty output: readBytes() gives an empty vector for a missing
    // file too, which would then count as unchanged and never be created.
    if (std::filesystem::exists(path) && readBytes(path) == bytes) {
        ++unchanged_;
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    // The bytes go to a neighbour file that is then renamed over the target, so a failed write
    // leaves the old target as it was. Being in the same folder keeps the rename within one file
    // system.
    const auto temp = path.string() + ".tmp";
    {
        // The inner block closes the stream, which flushes its buffer, before the file is renamed.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + temp);
    }
    std::filesystem::rename(temp, path);
    ++written_;
}

}  // namespace velloran::content
