/*
 * Performs blocking HTTP GETs through a libcurl library that is loaded at run time on the first
 * request. HttpGet prefixes HttpSettings().BaseURL and forwards the call to the installed client
 * in g_client, which defaults to CurlHttpClient. That client configures an easy handle with fixed
 * options and streams the body into a Sink capped at MaxBodyBytes. It turns curl errors, an
 * overflow of that cap and non-2xx statuses into a short reason. SetHttpClient swaps the client,
 * and UrlEncode percent-encodes query values.
 */
#include "platform/services/Http.h"

#include "platform/services/SharedLibrary.h"

#include <curl/curl.h>

#include <memory>

namespace {

// Target of WriteBody: the string the body grows in, the byte cap taken from the settings, and a
// flag that lets Get tell a refusal caused by the cap from a network failure.
struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

// libcurl hands each chunk as size*count bytes. The check runs before appending, so the body never
// passes the limit. With limit 1048576, body 1048000 and a chunk of 1000, the sum 1049000 exceeds
// the limit, so nothing is appended. A chunk that reaches the limit exactly is kept.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->overflow = true;
        return 0;  // makes the transfer fail with CURLE_WRITE_ERROR
    }
    sink->body->append(data, n);
    return n;
}

// The libcurl functions the client calls. The library is loaded at the
// first request (SharedLibrary.h): it and the libraries it needs (TLS,
// Kerberos, LDAP, SSH, ...) are large, and most runs never ask the web host
// anything.
struct TCurl {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* h);
    CURLcode (*easy_setopt)(CURL* h, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* h);
    CURLcode (*easy_getinfo)(CURL* h, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    // Named by hand: curl's header makes macros of some of these names.
    void Bind(TSharedFunctions& Lib)
    {
        Lib.Bind(global_init, "curl_global_init");
        Lib.Bind(easy_init, "curl_easy_init");
        Lib.Bind(easy_cleanup, "curl_easy_cleanup");
        Lib.Bind(easy_setopt, "curl_easy_setopt");
        Lib.Bind(easy_perform, "curl_easy_perform");
        Lib.Bind(easy_getinfo, "curl_easy_getinfo");
        Lib.Bind(easy_strerror, "curl_easy_strerror");
        Lib.Bind(slist_append, "curl_slist_append");
        Lib.Bind(slist_free_all, "curl_slist_free_all");
    }
};

// The library's name with its interface version (the same since 7.16).
constexpr const char* Curl_Library = "libcurl.so.4";

// libcurl, loaded and initialised once; nullptr when it cannot be loaded,
// with error saying why ("HTTP library libcurl.so.4 could not be loaded
// (the loader's reason)").
const TCurl* Curl(std::string& error)
{
    struct TLoaded {
        const TCurl* curl = nullptr;
        std::string error;
    };
    // The function-local static runs this lambda once per process, so loading and curl_global_init
    // happen at most once. A failure is kept, and every later call gets the same error without a
    // retry.
    static const TLoaded loaded = [] {
        TLoaded l;
        std::string why;
        const TCurl* c = SharedFunctions<TCurl>(Curl_Library, &why);
        if (!c) {
            // why starts with the library's name: "libcurl.so.4 cannot be
            // loaded (...)" or "libcurl.so.4 has no function ...".
            const std::string name = Curl_Library;
            const std::string cannot = name + " cannot be loaded";
            // rfind(cannot, 0) == 0 is a prefix test. "libcurl.so.4 cannot be loaded (x)" becomes
            // "HTTP library libcurl.so.4 could not be loaded (x)"; any other reason only gets
            // "HTTP library " put in front.
            if (why.rfind(cannot, 0) == 0)
                l.error = "HTTP library " + name + " could not be loaded" + why.substr(cannot.size());
            else
                l.error = "HTTP library " + why;
        } else if (c->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            l.error = std::string("HTTP library ") + Curl_Library + " could not be initialised";
        } else {
            l.curl = c;
        }
        return l;
    }();
    // error is written only on failure; on success the caller's string is left as it was.
    if (!loaded.curl) error = loaded.error;
    return loaded.curl;
}

class CurlHttpClient : public IHttpClient {
public:
    bool Get(const std::string& url, std::string& body, std::string& error) override
    {
        body.clear();
        error.clear();
        const TCurl* lib = Curl(error);
        if (!lib) return false;
        const TCurl& c = *lib;
        // Copied at each request, so a change to HttpSettings() applies from the next request on.
        const THttpSettings settings = HttpSettings();

        // The deleters free the handle and the header list on every return path below.
        std::unique_ptr<CURL, void (*)(CURL*)> curl(c.easy_init(), c.easy_cleanup);
        if (!curl) {
            error = "HTTP client could not be created";
            return false;
        }
        const std::string accept = std::string("Accept: ") + Http_Accept;
        std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(c.slist_append(nullptr, accept.c_str()),
                                                                  c.slist_free_all);
        if (!headers) {
            error = "HTTP headers could not be built";
            return false;
        }

        Sink sink{&body, settings.MaxBodyBytes};
        // Zero-filled, so errbuf[0] is non-zero only when libcurl has written a message into it.
        char errbuf[CURL_ERROR_SIZE] = {};
        CURL* h = curl.get();
        c.easy_setopt(h, CURLOPT_URL, url.c_str());
        c.easy_setopt(h, CURLOPT_HTTPGET, 1L);
        c.easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        c.easy_setopt(h, CURLOPT_USERAGENT, Http_User_Agent);
        c.easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        c.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        c.easy_setopt(h, CURLOPT_PROXY, "");  // never take a proxy from the environment
        // Only http and https are allowed; with FOLLOWLOCATION off, a redirect answer ends as a
        // non-2xx status.
        c.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // Stops libcurl from using signals, so its time-outs do not touch the process's signal
        // handling.
        c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.ConnectTimeoutMs);
        c.easy_setopt(h, CURLOPT_TIMEOUT_MS, settings.TotalTimeoutMs);
        c.easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
        c.easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        c.easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);

        const CURLcode rc = c.easy_perform(h);
        // WriteBody may already have appended part of the answer, so the body is cleared. The
        // overflow flag is tested first because libcurl reports the cap only as a write error.
        if (rc != CURLE_OK) {
            body.clear();
            if (sink.overflow)
                error = "answer too large";
            else
                error = errbuf[0] ? errbuf : c.easy_strerror(rc);
            return false;
        }
        long status = 0;
        // status stays 0 when no response code was received, which then reads as "HTTP status 0".
        c.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        // For example, a 404 or a 301 answer yields "HTTP status 404" or "HTTP status 301" and an
        // empty body.
        if (status < 200 || status > 299) {
            body.clear();
            error = "HTTP status " + std::to_string(status);
            return false;
        }
        return true;
    }
};

// Lives for the whole program, so SetHttpClient(nullptr) can always point back to it.
CurlHttpClient g_curl;
IHttpClient* g_client = &g_curl;

} // namespace

THttpSettings& HttpSettings()
{
    static THttpSettings settings;
    return settings;
}

bool HttpGet(const std::string& pathAndQuery, std::string& body, std::string* error)
{
    std::string reason;
    // The path is appended to BaseURL as it is; BaseURL has no trailing slash.
    const bool ok = g_client->Get(HttpSettings().BaseURL + pathAndQuery, body, reason);
    // Cleared here as well, so an installed client that leaves text behind on failure still gives
    // an empty body.
    if (!ok) body.clear();
    if (error) *error = reason;
    return ok;
}

IHttpClient* SetHttpClient(IHttpClient* client)
{
    IHttpClient* old = g_client;
    // The previous client is returned so that a test can reinstall it afterwards.
    g_client = client ? client : &g_curl;
    return old;
}

std::string UrlEncode(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    // Bytes are read as unsigned char so that values of 0x80 and above index hex correctly. A
    // space becomes "%20", and the UTF-8 bytes 0xC3 0xA9 become "%C3%A9".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}
