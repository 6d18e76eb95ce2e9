#include "preview/HTTPConnection.h"

#include <charconv>
#include <memory>

#include "platform/core/Encoding.h"
#include "platform/core/Text.h"
#include "platform/sys/Runtime.h"
#include "preview/modMimeTypes.h"

namespace {

constexpr std::string_view kNotFound = "HTTP/1.1 404 Not Found\r\n"
                                       "Connection: close\r\n"
                                       "\r\n"
                                       "Error 404.";
constexpr std::string_view kMethodNotAllowed = "HTTP/1.1 405 Method Not Allowed\r\n"
                                               "Allow: GET\r\n"
                                               "Connection: close\r\n"
                                               "\r\n";
constexpr std::string_view kBadRequest = "HTTP/1.1 400 Bad Request\r\n"
                                         "Connection: close\r\n"
                                         "\r\n";
constexpr std::string_view kForbidden = "HTTP/1.1 403 Forbidden\r\n"
                                        "Connection: close\r\n"
                                        "\r\n";
constexpr std::string_view kHeadTooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                           "Connection: close\r\n"
                                           "\r\n";

// Offset just past the empty line that ends a head, or npos. Bare LF line ends count too.
size_t HeadEnd(const std::string &head, size_t from) {
  const size_t crlf = head.find("\r\n\r\n", from);
  const size_t lf = head.find("\n\n", from);
  if (crlf == std::string::npos && lf == std::string::npos)
    return std::string::npos;
  if (lf == std::string::npos || (crlf != std::string::npos && crlf < lf))
    return crlf + 4;
  return lf + 2;
}

// The value of the first header of that name in a head, blanks around it removed; *found says
// whether there was one.
std::string_view HeaderValue(std::string_view head, std::string_view name, bool *found) {
  *found = false;
  size_t at = head.find('\n');
  while (at != std::string_view::npos && at + 1 < head.size()) {
    const size_t start = at + 1;
    size_t end = head.find('\n', start);
    std::string_view line = head.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      break; // the end of the head
    const size_t colon = line.find(':');
    if (colon == name.size() && platform::EqualsCI(line.substr(0, colon), name)) {
      *found = true;
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
      return value;
    }
    at = end;
  }
  return {};
}

} // namespace

bool HTTPConnection::RequestPath(std::string_view target, std::string_view *path,
                                 std::string_view *authority) {
  *authority = {};
  if (!target.empty() && target.front() == '/') {
    *path = target;
    return true;
  }
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (target.size() >= scheme.size() &&
        platform::EqualsCI(target.substr(0, scheme.size()), scheme)) {
      const std::string_view rest = target.substr(scheme.size());
      const size_t slash = rest.find('/');
      *authority = rest.substr(0, slash);
      // "http://localhost:8090" and "http://localhost:8090?x" ask for the root.
      *path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
      return !authority->empty();
    }
  }
  return false;
}

bool HTTPConnection::IsLoopbackHost(std::string_view host) {
  std::string_view name = host;
  if (!name.empty() && name.front() == '[') {
    const size_t close = name.find(']');
    if (close == std::string_view::npos)
      return false;
    const std::string_view after = name.substr(close + 1);
    name = name.substr(0, close + 1);
    if (!after.empty() && after.front() != ':')
      return false;
  } else {
    name = name.substr(0, name.find(':'));
  }
  return platform::EqualsCI(name, "localhost") || name == "127.0.0.1" || name == "[::1]";
}

void HTTPConnection::Event_Connected() {
  connectedAt_ = platform::Runtime::MonotonicMs();
}

bool HTTPConnection::CloseIfOverdue(double nowMs) {
  // A peer that never completes its head would hold one of the pool's few connections for ever.
  if (answered_ || !IsConnected() || nowMs < connectedAt_ + requestTimeout_)
    return false;
  Close();
  return true;
}

void HTTPConnection::Event_DataAvailable() {
  std::string data = ReadAll();
  if (answered_)
    return; // whatever follows the request is read and ignored
  if (head_.empty()) {
    // Usually the whole head comes in one piece: answer it from there, without keeping it.
    const size_t end = HeadEnd(data, 0);
    if (end != std::string::npos && end <= MaximumHeadLength) {
      ProcessHeaders(std::string_view(data).substr(0, end));
      return;
    }
    if (data.size() <= MaximumHeadLength) {
      head_ = std::move(data);
      return;
    }
    answered_ = true;
    Answer(kHeadTooLarge);
    return;
  }
  // A line end split between two arrivals must still be found.
  const size_t from = head_.size() >= 3 ? head_.size() - 3 : 0;
  head_ += data;
  const size_t end = HeadEnd(head_, from);
  if (end != std::string::npos && end <= MaximumHeadLength) {
    answered_ = true;
    std::string request = head_.substr(0, end);
    head_.clear();
    ProcessHeaders(request);
  } else if (head_.size() > MaximumHeadLength) {
    answered_ = true;
    head_.clear();
    Answer(kHeadTooLarge);
  }
}

void HTTPConnection::Event_SendComplete(bool) {
  Close();
}

void HTTPConnection::Event_Error(int) {
  Close();
}

void HTTPConnection::Answer(std::string_view text) {
  Write(text);
}

void HTTPConnection::ProcessHeaders(std::string_view request) {
  answered_ = true;
  const std::string_view line = request.substr(0, request.find_first_of("\r\n"));
  const size_t blank = line.find(' ');
  const std::string_view method = line.substr(0, blank);
  std::string_view path;
  if (blank != std::string_view::npos) {
    path = line.substr(blank + 1);
    path = path.substr(0, path.find(' '));
  }
  // Other methods are refused and the connection ends, so that they cannot hold the pool.
  if (!platform::EqualsCI(method, "GET")) {
    Answer(kMethodNotAllowed);
    return;
  }
  // A target that is no path ("index.html", "../x") would otherwise be resolved as if it were one.
  std::string_view authority;
  if (!RequestPath(path, &path, &authority)) {
    Answer(kBadRequest);
    return;
  }
  // Only a request meant for this machine's loopback server is answered (a page of any web site
  // could otherwise read the served folder through a name of its own that resolves to
  // 127.0.0.1). A request without Host (HTTP/1.0) is served.
  bool hasHost = false;
  const std::string_view host = HeaderValue(request, "Host", &hasHost);
  if ((hasHost && !IsLoopbackHost(host)) || (!authority.empty() && !IsLoopbackHost(authority))) {
    Answer(kForbidden);
    return;
  }
  // Kept from answer to answer: the common path allocates nothing for them.
  thread_local std::string relative;
  thread_local std::string head;
  size_t nameAt = 0;
  std::shared_ptr<platform::OutgoingFile> file = OpenHTTPFile(path, &relative, &nameAt);
  if (!file) {
    Answer(kNotFound);
    return;
  }
  char length[24];
  const auto digits = std::to_chars(length, length + sizeof length, file->Length());
  head.assign("HTTP/1.1 200 OK\r\nContent-Type: ");
  head += modMimeTypes::GetMime(std::string_view(relative).substr(nameAt));
  head += "\r\nContent-Length: ";
  head.append(length, digits.ptr);
  head += "\r\nConnection: close\r\n\r\n";
  // The file goes out in chunks as the browser takes them, never whole in memory.
  Write(head, std::move(file));
}

const platform::FolderItem &HTTPConnection::RootDir() const {
  static const platform::FolderItem none;
  return root_ ? root_->item : none;
}

void HTTPConnection::SetRootDir(platform::FolderItem root) {
  root_ = root.IsEmpty() ? nullptr : std::make_shared<Root>(std::move(root));
}

platform::FolderItem HTTPConnection::GetHTTPFileFromPath(std::string_view path) const {
  std::string relative;
  size_t nameAt = 0;
  return OpenHTTPFile(path, &relative, &nameAt) ? root_->item.Child(relative)
                                                : platform::FolderItem();
}

std::shared_ptr<platform::OutgoingFile>
HTTPConnection::OpenHTTPFile(std::string_view path, std::string *relative, size_t *nameAt) const {
  constexpr size_t npos = std::string_view::npos;
  relative->clear();
  if (!root_)
    return nullptr;
  size_t slash = path.find('/');
  if (slash == npos)
    return nullptr; // the root folder itself
  std::string decodedName;
  // The names after the first "/" build the path below the root; a ".." takes one back.
  while (slash != npos) {
    const size_t start = slash + 1;
    slash = path.find('/', start);
    const bool last = slash == npos;
    std::string_view field = path.substr(start, last ? npos : slash - start);
    if (field == "..") {
      if (relative->empty())
        return nullptr; // above the root
      const size_t cut = relative->rfind('/');
      relative->resize(cut == std::string::npos ? 0 : cut);
      continue;
    }
    // The address of a folder, or only a query ("/?platform=android"), means its index page.
    if (last && field.substr(0, field.find('?')).empty())
      field = "index.html";
    bool ok = true;
    std::string_view name = field;
    if (field.find('%') != npos) {
      decodedName = ConvertURLString(field, &ok);
      name = decodedName;
    }
    if (!ok || name.empty() || name == ".." || name.find('/') != npos || name.find('\0') != npos)
      return nullptr;
    if (name == ".")
      continue;
    if (!relative->empty())
      relative->push_back('/');
    relative->append(name);
  }
  if (relative->empty())
    return nullptr;
  const size_t cut = relative->rfind('/');
  *nameAt = cut == std::string::npos ? 0 : cut + 1;
  // Only regular files are answered, and only those that links leave inside the root.
  return platform::OutgoingFile::OpenBeneath(root_->handle, *relative);
}

std::string HTTPConnection::ConvertURLString(std::string_view text, bool *ok) {
  return platform::DecodeURLComponent(text, false, ok);
}
