/*
 * Reads the deployment settings from JSON and lays them over built-in defaults. load picks a file,
 * fromFile reads it, fromJson parses it, and apply validates the result, merges it into the raw_
 * document and refills the typed fields from there. A rejected file therefore yields an error and
 * no half-filled settings. The accessors read the typed fields, while redacted works on a copy of
 * raw_ to give a printable form. One process-wide instance sits behind current and setCurrent, and
 * starts out as the plain defaults.
 */
#include "config/DeploymentSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "common/LogRedactor.h"
#include "platform/json/Json.h"

namespace velloran {

namespace {

using Json = nlohmann::json;
using pf::core::Result;
using pf::core::Status;

// The stand-in server's default address: every default points at loopback.
constexpr const char* kLoopbackUrl = "http://127.0.0.1:8640";
// A fixed text, so the printed form gives away neither the content nor the length of a value.
constexpr const char* kRedacted = "<redacted>";

// Drives the loops over serverUrls. An environment added here also needs its name in
// environmentKey and in validate's list of server names, and a case in socialAppId.
constexpr ServerEnvironment kEnvironments[] = {ServerEnvironment::Prod, ServerEnvironment::ProdB,
                                               ServerEnvironment::Dev, ServerEnvironment::Local,
                                               ServerEnvironment::Review};
// The order matters: position i here is index i in socialAppIds_, and socialAppId returns 0, 1 and
// 2 for production, development and review.
constexpr const char* kSocialKeys[] = {"production", "development", "review"};
// Used twice: validate requires each of these to be a string, and redacted masks each one. A new
// top-level secret listed here gets both; the store's signingKey is nested and handled on its own.
constexpr const char* kSecretKeys[] = {"logCustomerToken", "attributionAppToken", "gameDefinitionKey",
                                       "socialTokenKey",   "deepLinkKey",         "deepLinkTestKey"};
constexpr const char* kPlainTextKeys[] = {"deepLinkDomain", "pushSenderId"};
// The attribution service's event tokens, by the names the tracker gives its events.
constexpr const char* kEventTokenKeys[] = {"PURCHASE_STARTED", "PURCHASE",           "PURCHASE_CANCELLED",
                                           "PURCHASE_FAILED",  "PURCHASE_FAILED_VL", "VL_SESSION"};
// Only redacted consults this list. A top-level key missing from it is still accepted and merged,
// but its values are blanked when printed.
constexpr const char* kKnownKeys[] = {"environmentServerUrl",
                                      "serverUrls",
                                      "logServiceUrl",
                                      "socialGraphUrl",
                                      "logCustomerToken",
                                      "attributionAppToken",
                                      "socialAppIds",
                                      "gameDefinitionKey",
                                      "socialTokenKey",
                                      "deepLinkKey",
                                      "deepLinkTestKey",
                                      "deepLinkDomain",
                                      "pushSenderId",
                                      "attributionEventTokens",
                                      "store"};

// Must contain every member that apply reads, because apply uses at(), which throws on a missing
// key. An overlay can then be partial: whatever it leaves out is found here.
Json defaultsJson() {
    Json servers = Json::object();
    for (ServerEnvironment e : kEnvironments)
        servers[std::string(DeploymentSettings::environmentKey(e))] = kLoopbackUrl;
    return Json{{"environmentServerUrl", kLoopbackUrl},
                {"serverUrls", servers},
                {"logServiceUrl", kLoopbackUrl},
                {"socialGraphUrl", kLoopbackUrl},
                {"logCustomerToken", ""},
                {"attributionAppToken", ""},
                {"socialAppIds", {{"production", ""}, {"development", ""}, {"review", ""}}},
                {"gameDefinitionKey", ""},
                {"socialTokenKey", ""},
                {"deepLinkKey", ""},
                {"deepLinkTestKey", ""},
                {"deepLinkDomain", ""},
                {"pushSenderId", ""},
                {"attributionEventTokens",
                 {{"PURCHASE_STARTED", ""},
                  {"PURCHASE", ""},
                  {"PURCHASE_CANCELLED", ""},
                  {"PURCHASE_FAILED", ""},
                  {"PURCHASE_FAILED_VL", ""},
                  {"VL_SESSION", ""}}},
                {"store",
                 {{"receiptVerificationUrl", kLoopbackUrl},
                  {"receiptVerificationSandboxUrl", kLoopbackUrl},
                  {"signingKey", ""},
                  {"supportMail", "support@127.0.0.1"}}}};
}

// For lists written in place at the call. As key is a std::string, == compares the characters and
// not the pointers.
bool contains(std::initializer_list<const char*> list, const std::string& key) {
    for (const char* k : list) {
        if (key == k) return true;
    }
    return false;
}

// For the constant tables above; N is deduced, so a table can grow without a change here.
template <std::size_t N>
bool contains(const char* const (&list)[N], const std::string& key) {
    for (const char* k : list) {
        if (key == k) return true;
    }
    return false;
}

// An http or https URL with a host; a trailing "/" is dropped, since callers append paths.
Result<std::string> checkUrl(const Json& value, const std::string& where) {
    if (!value.is_string())
        return Result<std::string>::failure(where + " must be a text (an http or https URL)");
    std::string url = value.get<std::string>();
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    const std::size_t hostAt = https ? 8 : 7;
    if ((!http && !https) || url.size() <= hostAt || url[hostAt] == '/') {
        // The text is redacted first, as a URL may carry a password.
        return Result<std::string>::failure(where + " must be an http or https URL, got \"" +
                                            LogRedactor::redactText(url) + "\"");
    }
    while (url.size() > hostAt + 1 && url.back() == '/') url.pop_back();
    return url;
}

// Validates one file's members before anything is taken from them. Secret values never appear in
// the messages.
Status validate(const Json& overlay) {
    if (!overlay.is_object()) return Status::failure("the settings must be a JSON object");
    // Each check is made only when the key is present, so a file may set as few members as it
    // likes.
    for (const char* key : {"environmentServerUrl", "logServiceUrl", "socialGraphUrl"}) {
        if (overlay.contains(key)) {
            if (auto url = checkUrl(overlay.at(key), std::string("\"") + key + "\""); !url)
                return Status::failure(url.error());
        }
    }
    for (const char* key : kSecretKeys) {
        // A JSON null is not a string either, so a file cannot unset a value with null; it has to
        // give "" instead.
        if (overlay.contains(key) && !overlay.at(key).is_string()) {
            return Status::failure(std::string("\"") + key + "\" must be a text");
        }
    }
    for (const char* key : kPlainTextKeys) {
        if (overlay.contains(key) && !overlay.at(key).is_string()) {
            return Status::failure(std::string("\"") + key + "\" must be a text");
        }
    }
    if (overlay.contains("attributionEventTokens")) {
        const Json& tokens = overlay.at("attributionEventTokens");
        if (!tokens.is_object()) return Status::failure("\"attributionEventTokens\" must be an object");
        for (const auto& [name, token] : tokens.items()) {
            // Unknown names are refused inside the nested objects, so a misspelt one is reported.
            // At the top level they pass unremarked.
            if (!contains(kEventTokenKeys, name)) {
                return Status::failure("\"attributionEventTokens\" has the unknown member \"" + name + "\"");
            }
            if (!token.is_string())
                return Status::failure("\"attributionEventTokens." + name + "\" must be a text");
        }
    }
    if (overlay.contains("serverUrls")) {
        const Json& servers = overlay.at("serverUrls");
        if (!servers.is_object())
            return Status::failure("\"serverUrls\" must be an object of environment name to URL");
        for (const auto& [name, url] : servers.items()) {
            // These names have to match environmentKey, since apply looks the URLs up by that
            // function's result.
            if (!contains({"prod", "prodb", "dev", "local", "review"}, name)) {
                return Status::failure("\"serverUrls\" has the unknown environment \"" + name +
                                       "\" (known: prod, prodb, dev, local, review)");
            }
            if (auto checked = checkUrl(url, "\"serverUrls." + name + "\""); !checked)
                return Status::failure(checked.error());
        }
    }
    if (overlay.contains("store")) {
        const Json& store = overlay.at("store");
        if (!store.is_object()) return Status::failure("\"store\" must be an object");
        for (const auto& [name, value] : store.items()) {
            if (name == "receiptVerificationUrl" || name == "receiptVerificationSandboxUrl") {
                if (auto url = checkUrl(value, "\"store." + name + "\""); !url)
                    return Status::failure(url.error());
            } else if (name == "signingKey" || name == "supportMail") {
                if (!value.is_string()) return Status::failure("\"store." + name + "\" must be a text");
            } else {
                // The message names the member but not its value, which could be a secret put
                // under a misspelt name.
                return Status::failure("\"store\" has the unknown member \"" + name +
                                       "\" (known: receiptVerificationUrl, receiptVerificationSandboxUrl, "
                                       "signingKey, supportMail)");
            }
        }
    }
    if (overlay.contains("socialAppIds")) {
        const Json& ids = overlay.at("socialAppIds");
        if (!ids.is_object()) return Status::failure("\"socialAppIds\" must be an object");
        for (const auto& [name, id] : ids.items()) {
            if (!contains(kSocialKeys, name)) {
                return Status::failure("\"socialAppIds\" has the unknown member \"" + name +
                                       "\" (known: production, development, review)");
            }
            if (!id.is_string()) return Status::failure("\"socialAppIds." + name + "\" must be a text");
        }
    }
    return Status::success();
}

// Lays `overlay` over `base`: objects merge member by member, anything else replaces.
void mergeInto(Json& base, const Json& overlay) {
    for (const auto& [key, value] : overlay.items()) {
        if (value.is_object() && base.contains(key) && base[key].is_object()) {
            mergeInto(base[key], value);
        } else {
            // Also taken when the key is new to base, so unknown members end up in raw_ as well.
            base[key] = value;
        }
    }
}

// Keeps the shape and hides the content: {"a": [1, null]} becomes {"a": ["<redacted>", null]}.
// Unlike the masking of known secrets, this also covers empty strings.
void redactAll(Json& value) {
    if (value.is_object() || value.is_array()) {
        for (auto& child : value) redactAll(child);
    } else if (!value.is_null()) {
        value = kRedacted;
    }
}

// A static inside a function is created on the first call, so the slot can be used during the
// start-up of other static objects.
std::unique_ptr<DeploymentSettings>& currentSlot() {
    static std::unique_ptr<DeploymentSettings> settings;
    return settings;
}

}  // namespace

// Every instance starts as a full set of defaults, so the accessors have values before any file is
// applied.
DeploymentSettings::DeploymentSettings() {
    Status st = apply(defaultsJson());
    (void)st;  // the defaults are valid by construction
}

std::string_view DeploymentSettings::environmentKey(ServerEnvironment environment) {
    switch (environment) {
        case ServerEnvironment::Prod:
            return "prod";
        case ServerEnvironment::ProdB:
            return "prodb";
        case ServerEnvironment::Dev:
            return "dev";
        case ServerEnvironment::Local:
            return "local";
        case ServerEnvironment::Review:
            return "review";
    }
    // Reached only by a value outside the enumerators, for instance from a cast.
    return "prod";
}

const std::string& DeploymentSettings::serverUrl(ServerEnvironment environment) const {
    // Uses the same cast as the loop in apply that fills the array, so the two agree whatever
    // order the enumerators have.
    return serverUrls_[static_cast<int>(environment)];
}

const std::string& DeploymentSettings::socialAppId(ServerEnvironment environment) const {
    // Five environments share three ids: both production clusters use the first, Dev and Local the
    // second, Review the third.
    switch (environment) {
        case ServerEnvironment::Prod:
        case ServerEnvironment::ProdB:
            return socialAppIds_[0];
        case ServerEnvironment::Dev:
        case ServerEnvironment::Local:
            return socialAppIds_[1];
        case ServerEnvironment::Review:
            return socialAppIds_[2];
    }
    return socialAppIds_[0];
}

Status DeploymentSettings::apply(const Json& overlay) {
    // Comes before the merge, so a refused overlay leaves raw_ and the typed fields as they were.
    // It also guarantees the types that the unchecked get and value calls below depend on.
    if (Status st = validate(overlay); !st) return st;
    mergeInto(raw_, overlay);
    // Without a server of its own to ask, the environment question goes to the first production cluster.
    if (!overlay.contains("environmentServerUrl") && overlay.contains("serverUrls") &&
        overlay.at("serverUrls").contains("prod")) {
        raw_["environmentServerUrl"] = overlay.at("serverUrls").at("prod");
    }
    // checkUrl runs a second time for its trimming; it cannot fail here, so the empty location is
    // never shown. raw_ keeps the URL as it was written.
    environmentServerUrl_ = checkUrl(raw_.at("environmentServerUrl"), "").value();
    for (ServerEnvironment e : kEnvironments) {
        serverUrls_[static_cast<int>(e)] =
            checkUrl(raw_.at("serverUrls").at(std::string(environmentKey(e))), "").value();
    }
    logServiceUrl_ = checkUrl(raw_.at("logServiceUrl"), "").value();
    socialGraphUrl_ = checkUrl(raw_.at("socialGraphUrl"), "").value();
    logCustomerToken_ = raw_.at("logCustomerToken").get<std::string>();
    attributionAppToken_ = raw_.at("attributionAppToken").get<std::string>();
    for (int i = 0; i < 3; ++i)
        socialAppIds_[i] = raw_.at("socialAppIds").at(kSocialKeys[i]).get<std::string>();
    gameDefinitionKey_ = raw_.at("gameDefinitionKey").get<std::string>();
    socialTokenKey_ = raw_.at("socialTokenKey").get<std::string>();
    deepLinkKey_ = raw_.at("deepLinkKey").get<std::string>();
    deepLinkTestKey_ = raw_.at("deepLinkTestKey").get<std::string>();
    deepLinkDomain_ = raw_.at("deepLinkDomain").get<std::string>();
    pushSenderId_ = raw_.at("pushSenderId").get<std::string>();
    // Rebuilt from the merged document, so tokens from earlier overlays survive when the new one
    // sets only some of them.
    attributionEventTokens_.clear();
    for (const auto& [name, token] : raw_.at("attributionEventTokens").items()) {
        attributionEventTokens_[name] = token.get<std::string>();
    }
    const Json& store = raw_.at("store");
    receiptVerificationUrl_ = checkUrl(store.at("receiptVerificationUrl"), "").value();
    receiptVerificationSandboxUrl_ = checkUrl(store.at("receiptVerificationSandboxUrl"), "").value();
    storeSigningKey_ = store.at("signingKey").get<std::string>();
    supportMail_ = store.at("supportMail").get<std::string>();
    return Status::success();
}

Result<DeploymentSettings> DeploymentSettings::fromJson(std::string_view text, const std::string& origin) {
    // Tested before parsing, because mergeInto and redactAll recurse once per level and this limit
    // bounds their depth.
    if (!pf::json::nestingWithin(text)) {
        return Result<DeploymentSettings>::failure("settings " + origin +
                                                   " is not valid JSON (nested deeper than " +
                                                   std::to_string(pf::json::kMaxDepth) + " levels)");
    }
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text it last read, which may be part of a secret; only
        // the position is reported.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return Result<DeploymentSettings>::failure(
            "settings " + origin + " is not valid JSON (error at line " + std::to_string(line) + ", column " +
            std::to_string(column) + ")");
    }
    DeploymentSettings settings;
    // Fails on a local object, so the caller sees either complete settings or an error that names
    // the origin.
    if (Status st = settings.apply(parsed); !st) {
        return Result<DeploymentSettings>::failure("settings " + origin + ": " + st.error());
    }
    settings.origin_ = origin;
    return settings;
}

Result<DeploymentSettings> DeploymentSettings::fromFile(const std::filesystem::path& file) {
    using R = Result<DeploymentSettings>;
    std::error_code ec;
    // The error_code form does not throw. It follows links, so a dangling link, like a path whose
    // status cannot be determined, is reported below as not existing.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return R::failure("settings file " + file.string() + " does not exist");
    if (std::filesystem::is_directory(status))
        return R::failure("settings file " + file.string() + " is a directory");
    // Binary mode leaves line endings alone, so the parser sees the file's own bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) return R::failure("cannot read settings file " + file.string() + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not set bad(); it goes on to fromJson as empty text, which is not valid
    // JSON.
    if (in.bad()) return R::failure("cannot read settings file " + file.string());
    return fromJson(text.str(), file.string());
}

std::optional<std::string> DeploymentSettings::systemEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Keeps an unset variable apart from one set to an empty text; load decides for each variable
    // what empty means.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

Result<DeploymentSettings> DeploymentSettings::load(
    const std::optional<std::filesystem::path>& commandLineFile, const EnvLookup& env) {
    // The first source that is named decides. If that file is missing or invalid the error is
    // returned, with no fall back to the next source.
    if (commandLineFile) return fromFile(*commandLineFile);
    // An empty value counts as not set.
    if (auto named = env("VELLORAN_CONFIG"); named && !named->empty()) return fromFile(*named);

    std::filesystem::path configHome;
    // A relative or empty path is passed over. With XDG_CONFIG_HOME "cfg" and HOME "/home/u" the
    // file is /home/u/.config/velloran/settings.json.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        configHome = *xdg;
    } else if (auto home = env("HOME"); home && !home->empty()) {
        configHome = std::filesystem::path(*home) / ".config";
    } else {
        return DeploymentSettings();
    }
    const std::filesystem::path file = configHome / "velloran" / "settings.json";
    std::error_code ec;
    // The default file is optional, so its absence means defaults and not an error. symlink_status
    // looks at the link itself: a dangling link counts as present, and fromFile then reports it
    // instead of the defaults being used silently.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return DeploymentSettings();
    return fromFile(file);
}

const DeploymentSettings& DeploymentSettings::current() {
    auto& slot = currentSlot();
    // Without an earlier setCurrent the first call installs the defaults.
    if (!slot) slot = std::make_unique<DeploymentSettings>();
    return *slot;
}

void DeploymentSettings::setCurrent(DeploymentSettings settings) {
    // Destroys the previous object, so a reference obtained from current() before this call must
    // not be used after it.
    currentSlot() = std::make_unique<DeploymentSettings>(std::move(settings));
}

Json DeploymentSettings::redacted() const {
    // The masking below writes to this copy; raw_ keeps the real values.
    Json out = raw_;
    for (auto& [key, value] : out.items()) {
        if (key == "attributionEventTokens") {
            for (auto& token : value) {
                // An empty token stays empty, so the output still shows which ones are not
                // configured.
                if (!(token.is_string() && token.get<std::string>().empty())) token = kRedacted;
            }
        } else if (contains(kSecretKeys, key)) {
            if (!(value.is_string() && value.get<std::string>().empty())) value = kRedacted;
        } else if (!contains(kKnownKeys, key)) {
            // Nothing is known about such a value, and it may be a secret under a misspelt key, so
            // all of it is blanked.
            redactAll(value);
        } else {
            // Addresses stay readable, all but a password in their user information.
            value = LogRedactor::redact(value);
        }
    }
    if (out.contains("store") && out["store"].is_object()) {
        // store is a known key and went through the general redactor above; its signing key is
        // masked here by the same rule as the other secrets.
        Json& key = out["store"]["signingKey"];
        if (!(key.is_string() && key.get<std::string>().empty())) key = kRedacted;
    }
    return out;
}

}  // namespace velloran
