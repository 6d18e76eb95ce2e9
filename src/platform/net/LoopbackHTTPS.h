#pragma once
// A loopback HTTPS server for tests, with a certificate authority made at run time by openssl:
// the server's certificate names 127.0.0.1 and is signed by the test authority (CAFile()), or,
// with selfSigned, signs itself so that a client trusting the authority refuses it. It serves
// the files of Root() (see https_test_server.py) until it is destroyed.
#include <memory>
#include <string>

#include "platform/core/Text.h"
#include "platform/sys/Shell.h"
#include "platform/sys/TestSupport.h"

#ifndef ZS_SOURCE_DIR
#error "LoopbackHTTPS needs ZS_SOURCE_DIR"
#endif

namespace testing {

class LoopbackHTTPS {
public:
  explicit LoopbackHTTPS(bool selfSigned = false) {
    const std::string d = keys_.Path();
    Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key",
         "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Zentavo Test CA", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
    if (selfSigned) {
      Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/srv.key",
           "-out", d + "/srv.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
           "subjectAltName=IP:127.0.0.1"});
    } else {
      Run({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/srv.key", "-out",
           d + "/srv.csr", "-subj", "/CN=127.0.0.1"});
      platform::FolderItem ext = keys_.Child("ext.cnf");
      Run({"sh", "-c",
           "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > \"$0\"",
           ext.NativePath()});
      Run({"openssl", "x509", "-req", "-in", d + "/srv.csr", "-CA", d + "/ca.pem", "-CAkey",
           d + "/ca.key", "-CAcreateserial", "-out", d + "/srv.pem", "-days", "2", "-extfile",
           ext.NativePath()});
    }
    server_.SetMode(platform::ExecuteMode::Asynchronous);
    server_.Execute({"/usr/bin/python3", ZS_SOURCE_DIR "/src/platform/net/https_test_server.py",
                     root_.Path(), d + "/srv.pem", d + "/srv.key"});
    if (!RunLoopUntil([this] { return server_.Result().find('\n') != std::string::npos; }, 30000))
      throw std::runtime_error("the test HTTPS server did not start: " + server_.Result());
    port_ = std::stoi(platform::Trim(server_.Result()));
  }

  int Port() const { return port_; }
  std::string URL(const std::string &path = "") const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string CAFile() const { return keys_.Path() + "/ca.pem"; }
  const TempFolder &Root() const { return root_; }

private:
  static void Run(const std::vector<std::string> &argv) {
    platform::Shell s;
    s.SetTimeout(60000);
    s.Execute(argv);
    if (s.ExitCode() != 0)
      throw std::runtime_error("\"" + argv[0] + "\" failed: " + s.Result());
  }

  TempFolder keys_, root_;
  platform::Shell server_;
  int port_ = 0;
};

} // namespace testing
