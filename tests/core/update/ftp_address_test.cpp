#include "update/ftp_address.h"

#include <gtest/gtest.h>

namespace pinsum {
namespace {

TEST(ParseFtpAddress, KeepsSchemeServerAndPortOfFtpAddressesOnly) {
    const struct {
        const char* text;
        const char* loginDirectory; // none: no connection
        const char* reason;
    } cases[] = {
        {"ftp://update.example.com/", "ftp://update.example.com/", "the plain form"},
        {"update.example.com/pub/data", "ftp://update.example.com/",
         "no scheme: the second parse puts ftp:// in front; the path is not used"},
        {"127.0.0.1:2121/x", "ftp://127.0.0.1:2121/", "no scheme, with a port"},
        {"FTP://Example.com:21", "ftp://Example.com:21/", "the scheme in any letter case"},
        {"ftps://secure.example.com:990/", "ftps://secure.example.com:990/", "TLS"},
        {"ftp://user:secret@host/dir?q=1", "ftp://host/", "credentials come from configuration"},
        {"ftp://[::1]:2121/", "ftp://[::1]:2121/", "an IPv6 server"},
        {"http://update.example.com/", nullptr, "not an FTP service"},
        {"sftp://update.example.com/", nullptr, "not an FTP service either"},
        {"ftp://", nullptr, "no server name"},
        {"", nullptr, "nothing"},
        {"ftp://host:99999/", nullptr, "a port out of range"},
        {"unknown://host/", nullptr, "a scheme is never given a second one in front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::optional<FtpAddress> address = ParseFtpAddress(c.text);
        if (c.loginDirectory == nullptr) {
            EXPECT_FALSE(address) << c.text;
        } else {
            ASSERT_TRUE(address) << c.text;
            EXPECT_EQ(address->loginDirectoryUrl, c.loginDirectory);
        }
    }
}

} // namespace
} // namespace pinsum
