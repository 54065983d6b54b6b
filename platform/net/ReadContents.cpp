// readContents: a synchronous GET whose body is decoded as text (declared in HttpSession.h).
#include <strings.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>

#include "platform/net/HttpSession.h"

namespace plat {

namespace {

// The charset parameter of a Content-Type value, lower-case ASCII; empty when none.
std::string charsetOf(const std::string& contentType) {
    // Walks from semicolon to semicolon, so the media type before the first one is skipped. For
    // `text/html; Charset="UTF-8"` the name matches in either case, the quotes go and the result
    // is `utf-8`.
    size_t pos = 0;
    while ((pos = contentType.find(';', pos)) != std::string::npos) {
        ++pos;
        size_t start = contentType.find_first_not_of(" \t", pos);
        if (start == std::string::npos) break;
        // pos already stands past this semicolon, so the next search moves on to the following
        // parameter.
        if (strncasecmp(contentType.c_str() + start, "charset=", 8) != 0) continue;
        std::string value = contentType.substr(start + 8);
        value = value.substr(0, value.find(';'));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        // The size check keeps a value that is a single quote character from counting as both the
        // opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return value;
    }
    return {};
}

std::optional<std::string> decodeStrictUtf8(const Bytes& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Validating by converting to UTF-16 with no substitution: any ill-formed byte fails.
    u_strFromUTF8(nullptr, 0, &length, reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                  &status);
    // With no output buffer, overflow is the normal outcome for valid non-empty text; other
    // failures mean ill-formed input. An empty body passes and gives an empty string.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> decodeCharset(const Bytes& bytes, const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(charset.c_str(), &status), ucnv_close);
    if (U_FAILURE(status) || !converter) return std::nullopt;
    // ICU's default callback replaces bytes it cannot map with a substitute character. Stopping
    // turns them into a failure, as strict as the UTF-8 path.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Two UTF-16 units per input byte plus four: 10 bytes get room for 24 units. If that were too
    // small, ICU would report an overflow and the result would be nullopt.
    std::u16string utf16(bytes.size() * 2 + 4, u'\0');
    int32_t length =
        ucnv_toUChars(converter.get(), utf16.data(), static_cast<int32_t>(utf16.size()),
                      reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // A UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair needs four for its two
    // units); the extra byte leaves room for the terminator.
    std::string utf8(static_cast<size_t>(length) * 3 + 1, '\0');
    int32_t utf8Length = 0;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8Length, utf16.data(), length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    utf8.resize(static_cast<size_t>(utf8Length));
    return utf8;
}

}  // namespace

// The one timeout serves both as the idle limit and as the limit of the whole transfer. The status
// is not looked at: the body of a 404 answer is decoded like that of a 200.
std::optional<std::string> readContents(const Url& url, double timeout, size_t maxBytes) {
    HttpRequest request{url};
    request.timeout = timeout;
    request.maxBodyBytes = maxBytes;
    TransferOptions options;
    options.totalTimeout = timeout;
    options.followRedirects = true;
    HttpResult result = httpTransport().perform(request, options);
    if (result.error || !result.body) return std::nullopt;
    std::string charset;
    if (result.response) {
        if (auto type = result.response->header("Content-Type")) charset = charsetOf(*type);
    }
    // Text without a declared charset is taken as UTF-8 and skips the converter.
    if (charset.empty() || charset == "utf-8" || charset == "utf8") return decodeStrictUtf8(*result.body);
    return decodeCharset(*result.body, charset);
}

}  // namespace plat
