/*
 * Keeps one libcurl share for the whole process, built on first use and destroyed at exit. libcurl
 * calls Lock and Unlock around its access to shared data, with one mutex for each kind of data, so
 * handles on different threads can use the share together.
 */
#include "main_program/engine/transfer/curl_share.h"

#include <array>
#include <mutex>

namespace harvexa {
namespace {

class CurlShare {
public:
    CurlShare() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlShare::Lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock);
        // The callbacks get this address back, so the object must not move; that is why copying is
        // deleted.
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~CurlShare() {
        curl_share_cleanup(share_);
        curl_global_cleanup();
    }
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;

    CURLSH* share() const { return share_; }

private:
    // The access mode is ignored, so readers exclude each other too.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<CurlShare*>(self)->locks_[static_cast<std::size_t>(data)].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<CurlShare*>(self)->locks_[static_cast<std::size_t>(data)].unlock();
    }

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace

CURLSH* ProcessCurlShare() {
    static CurlShare instance;
    return instance.share();
}

}  // namespace harvexa
