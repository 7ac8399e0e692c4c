/*
 * Turns JSON request text from a page window into a Message, then routes it to the operation
 * granted for that window and op name; text that cannot be parsed, or an op with no grant, is
 * rejected through the Reply. Message keeps the parsed rapidjson document behind a pointer and
 * hands out typed field values on request. install_standard_operations grants openUrl, version,
 * restart and releaseHandle to the configured window. openUrl checks the address with
 * check_browser_address before opening it. An op dispatched before its grant is made is refused.
 */
#include "bridge.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>

namespace tessera::host {

struct Message::Document {
  rapidjson::Document doc;
};

Message::~Message() = default;
Message::Message(Message&&) noexcept = default;
Message& Message::operator=(Message&&) noexcept = default;

std::optional<Message> Message::parse(std::string_view json) {
  Message m;
  m.doc_ = std::make_unique<Document>();
  auto& doc = m.doc_->doc;
  // Parsing stops after the first complete value, so text after the closing brace is not a parse
  // error.
  doc.Parse<rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  const auto op = doc.FindMember("op");
  if (op == doc.MemberEnd() || !op->value.IsString()) return std::nullopt;
  m.op_.assign(op->value.GetString(), op->value.GetStringLength());
  m.json_ = std::string(json);
  return m;
}

std::optional<std::string> Message::string(std::string_view name) const {
  const auto& doc = doc_->doc;
  // The name is passed with its length, so it need not be null-terminated.
  const auto it = doc.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
  if (it == doc.MemberEnd() || !it->value.IsString()) return std::nullopt;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::optional<std::int64_t> Message::integer(std::string_view name) const {
  const auto& doc = doc_->doc;
  const auto it = doc.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
  if (it == doc.MemberEnd()) return std::nullopt;
  const auto& v = it->value;
  if (v.IsInt64()) return v.GetInt64();
  // Script numbers arrive as doubles when the page computed them.
  if (v.IsDouble()) {
    const double d = v.GetDouble();
    // 9007199254740992 is 2^53, so only whole doubles that convert exactly are accepted: 3.0 gives
    // 3, while 3.5 or 1e300 give nothing.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0) {
      return static_cast<std::int64_t>(d);
    }
  }
  return std::nullopt;
}

void Bridge::grant(std::string_view window, std::string_view op, Operation fn) {
  // A second grant for the same window and op replaces the earlier operation.
  ops_[{std::string(window), std::string(op)}] = std::move(fn);
}

void Bridge::dispatch(std::string_view window, std::string_view json,
                      const std::shared_ptr<Reply>& reply) const {
  auto message = Message::parse(json);
  if (!message) {
    reply->reject("The request is not a host operation.");
    return;
  }
  // The key is window plus op, so an op granted to one window is refused for any other.
  const auto it = ops_.find(std::pair{std::string(window), message->op()});
  if (it == ops_.end()) {
    reply->reject("The host does not permit the operation \"" + message->op() + "\".");
    return;
  }
  it->second(*message, reply);
}

std::optional<std::string> check_browser_address(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  bool https = url.size() > kScheme.size();
  for (std::size_t i = 0; https && i < kScheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    https = c == kScheme[i];
  }
  if (!https) return "Only https addresses can be opened in the browser.";
  for (unsigned char c : url) {
    // Spaces, controls and backslashes are parsed differently by different URL parsers.
    if (c <= 0x20 || c == 0x7F || c == '\\') return "The address is not a valid https address.";
  }
  std::string_view authority = url.substr(kScheme.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host.front() == ':') return "The address is not a valid https address.";
  return std::nullopt;
}

namespace {

// Quotes and escapes text as a JSON string literal, so the version resolves as a string value
// rather than raw text.
std::string json_string(std::string_view text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace

void install_standard_operations(Bridge& bridge, const Config& config, LinkOpener& opener,
                                 ProcessControl& control,
                                 const std::vector<HandleOwner*>& handle_owners) {
  const std::string_view window = config.window.label;
  bridge.grant(window, "openUrl", [&opener](const Message& m, std::shared_ptr<Reply> reply) {
    const auto url = m.string("url");
    if (!url) {
      reply->reject("The address to open is missing.");
      return;
    }
    if (auto refusal = check_browser_address(*url)) {
      reply->reject(*refusal);
      return;
    }
    opener.open(*url, [reply](std::optional<std::string> error) {
      if (error) {
        reply->reject("The browser could not be opened: " + *error);
      } else {
        reply->resolve("null");
      }
    });
  });
  bridge.grant(window, "version",
               [version = json_string(config.version)](const Message&,
                                                            std::shared_ptr<Reply> reply) {
                 reply->resolve(version);
               });
  // The restart operation never resolves or rejects its reply.
  bridge.grant(window, "restart",
               [&control](const Message&, std::shared_ptr<Reply>) { control.restart(); });
  bridge.grant(window, "releaseHandle",
               [handle_owners](const Message& m, std::shared_ptr<Reply> reply) {
                 const auto handle = m.integer("handle");
                 // Handles must lie in 0..UINT32_MAX before the cast. Every owner is asked to
                 // release the handle, because the message does not say which owner holds it.
                 if (!handle || *handle < 0 ||
                     *handle > std::numeric_limits<std::uint32_t>::max()) {
                   reply->reject("The handle is not a handle number.");
                   return;
                 }
                 for (HandleOwner* owner : handle_owners) {
                   owner->release(static_cast<std::uint32_t>(*handle));
                 }
                 reply->resolve("null");
               });
}

}  // namespace tessera::host
