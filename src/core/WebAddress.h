#pragma once

class QUrl;

namespace WebAddress {

// A valid http or https address with a host: the only kind the program fetches or opens.
bool isHttp(const QUrl& url);

} // namespace WebAddress
