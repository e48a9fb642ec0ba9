/*
 * Implements handles that cut a listener or a timed call through a weak reference to its body.
 * Connection asks the body to disconnect and then forgets it; ScopedConnection also does this on
 * destruction and replacement, and ConnectionSet does it for a group. A handle whose body is gone
 * does nothing.
 */
#include "platform/core/Connection.h"

#include <algorithm>
#include <utility>

namespace pf::core {

Connection::Connection(std::weak_ptr<ConnectionBody> body) : body_(std::move(body)) {}

Connection::Connection(Connection&& other) noexcept : body_(std::move(other.body_)) {
    other.body_.reset();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        body_ = std::move(other.body_);
        other.body_.reset();
    }
    return *this;
}

void Connection::disconnect() {
    // The lock keeps the body alive until its disconnect() returns, even if that call drops the
    // last other owner.
    if (auto body = body_.lock()) {
        body->disconnect();
    }
    body_.reset();
}

bool Connection::connected() const {
    auto body = body_.lock();
    return body && body->connected();
}

ScopedConnection::ScopedConnection(Connection connection) : connection_(std::move(connection)) {}

ScopedConnection::~ScopedConnection() {
    connection_.disconnect();
}

ScopedConnection::ScopedConnection(ScopedConnection&& other) noexcept
    : connection_(std::move(other.connection_)) {}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
        // The old connection is cut before it is overwritten; otherwise its listener would stay
        // connected with no owner left to cut it.
        connection_.disconnect();
        connection_ = std::move(other.connection_);
    }
    return *this;
}

ScopedConnection& ScopedConnection::operator=(Connection connection) {
    connection_.disconnect();
    connection_ = std::move(connection);
    return *this;
}

void ScopedConnection::disconnect() {
    connection_.disconnect();
}

bool ScopedConnection::connected() const {
    return connection_.connected();
}

Connection ScopedConnection::release() {
    // Leaves an empty connection behind, so the destructor has nothing to cut.
    return std::exchange(connection_, Connection());
}

ConnectionSet::~ConnectionSet() {
    disconnectAll();
}

ConnectionSet& ConnectionSet::operator=(ConnectionSet&& other) noexcept {
    if (this != &other) {
        // Cuts this set's own connections first, since overwriting the list would only forget
        // them.
        disconnectAll();
        connections_ = std::move(other.connections_);
        pruneAt_ = other.pruneAt_;
        other.connections_.clear();
    }
    return *this;
}

void ConnectionSet::add(Connection connection) {
    pruneIfLarge();
    connections_.push_back(std::move(connection));
}

ConnectionSet& ConnectionSet::operator+=(Connection connection) {
    add(std::move(connection));
    return *this;
}

void ConnectionSet::disconnectAll() {
    // Disconnecting may run code that adds to this set again; take the list first.
    auto connections = std::move(connections_);
    connections_.clear();
    // Whatever is added while this loop runs lands in connections_ and stays connected after this
    // pass.
    for (auto& connection : connections) {
        connection.disconnect();
    }
}

// Components that connect and disconnect repeatedly would otherwise grow the list without bound.
void ConnectionSet::pruneIfLarge() {
    if (connections_.size() < pruneAt_) {
        return;
    }
    std::erase_if(connections_, [](const Connection& c) { return !c.connected(); });
    // The next sweep waits until the list has doubled, which keeps the average cost of add() low:
    // 20 live connections set the limit to 40, and 3 set it to 16.
    pruneAt_ = std::max<std::size_t>(16, connections_.size() * 2);
}

}  // namespace pf::core
