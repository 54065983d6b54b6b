/*
 * Turns a request into one transport transfer and brings its result back to the session's serial
 * queue. A session creates tasks; resuming one passes its request and cancel flag to the
 * transport, whose completion then queues the caller's.
 */
#include "platform/net/HttpSession.h"

#include "platform/dispatch/QueueFactory.h"

namespace plat {

namespace {
constexpr const char* kCallbackQueueLabel = "com.vemo.http.session-callback";
}

std::shared_ptr<HttpSession> HttpSession::ephemeral(SessionConfig config) {
    return ephemeral(config, httpTransportRef());
}

std::shared_ptr<HttpSession> HttpSession::ephemeral(SessionConfig config, std::shared_ptr<HttpTransport> transport) {
    auto queue = queues().makeSerial(kCallbackQueueLabel, Qos::UserInitiated);
    return std::shared_ptr<HttpSession>(new HttpSession(config, std::move(transport), std::move(queue)));
}

HttpSession::HttpSession(SessionConfig config, std::shared_ptr<HttpTransport> transport,
                         std::shared_ptr<SerialQueue> queue)
    : config_(config), transport_(std::move(transport)), queue_(std::move(queue)) {}

std::shared_ptr<DataTask> HttpSession::dataTask(HttpRequest request, DataTask::Completion completion) {
    // shared_from_this needs a session already owned by a shared_ptr, which the `ephemeral`
    // factories ensure.
    return std::shared_ptr<DataTask>(new DataTask(shared_from_this(), std::move(request), std::move(completion)));
}

DataTask::DataTask(std::shared_ptr<HttpSession> session, HttpRequest request, Completion completion)
    : session_(std::move(session)),
      request_(std::move(request)),
      completion_(std::move(completion)),
      cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

void DataTask::resume() {
    // The exchange tests and sets in one step, so of two threads resuming together only one starts
    // the transfer.
    if (started_.exchange(true)) return;
    TransferOptions options;
    options.totalTimeout = session_->config_.requestTimeout;
    options.followRedirects = false;
    // A raw pointer: the flag lives as long as the task, which the completion below holds.
    options.cancel = cancelled_.get();
    // The transport's completion holds this task (and through it the session and the caller's
    // completion) until the caller's completion has run on the session's queue.
    auto self = shared_from_this();
    session_->transport_->start(request_, options, [self](HttpResult result) {
        auto queue = self->session_->queue_;
        queue->async([self, result = std::move(result)]() mutable {
            Completion completion = std::move(self->completion_);
            // Emptying the member frees the captures after the call, even if they hold this task
            // and would form a cycle.
            self->completion_ = nullptr;
            if (completion) completion(std::move(result.body), std::move(result.response), std::move(result.error));
        });
    });
}

// Only raises the flag; the transport notices it and still reports through the completion.
void DataTask::cancel() { cancelled_->store(true); }

}  // namespace plat
