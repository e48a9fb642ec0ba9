#pragma once

#include <concepts>
#include <memory>
#include <vector>

namespace pf::core {

// Something a Connection can cut: a signal's listener, an event listener, a "run when active"
// request. Implementations live with whatever owns the listener.
class ConnectionBody {
public:
    virtual ~ConnectionBody() = default;
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
};

// A handle to one listener. Copies refer to the same listener; a default-constructed or moved-from
// handle refers to none. It holds its listener weakly, so it stays safe to use (and reports
// "not connected") after the signal or dispatcher that made it is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<ConnectionBody> body);

    Connection(const Connection&) = default;
    Connection& operator=(const Connection&) = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    // Removes the listener; does nothing when it is gone already.
    void disconnect();
    bool connected() const;

private:
    std::weak_ptr<ConnectionBody> body_;
};

// Owns one connection and cuts it when destroyed or given another one. Move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection);  // NOLINT(google-explicit-constructor)
    ~ScopedConnection();

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection& operator=(Connection connection);

    void disconnect();
    bool connected() const;
    // Gives up ownership without disconnecting.
    Connection release();

private:
    Connection connection_;
};

// The connections of one component, cut together when the component is destroyed: its listeners,
// and its delayed calls and timers too (their handles convert to a Connection, and cutting one
// cancels it). Whatever a component keeps here cannot run once the set is cut.
class ConnectionSet {
public:
    ConnectionSet() = default;
    ~ConnectionSet();

    ConnectionSet(const ConnectionSet&) = delete;
    ConnectionSet& operator=(const ConnectionSet&) = delete;
    ConnectionSet(ConnectionSet&&) noexcept = default;
    ConnectionSet& operator=(ConnectionSet&& other) noexcept;

    void add(Connection connection);
    ConnectionSet& operator+=(Connection connection);
    // Adds a handle that converts to a Connection (a delayed call, a timer) and returns it, for an
    // owner that also cancels that one early: `blink_ = connections_.keep(clock.repeatCall(...))`.
    template <class Handle>
    requires std::convertible_to<const Handle&, Connection> Handle keep(Handle handle) {
        add(Connection(handle));
        return handle;
    }
    void disconnectAll();
    // Connections still held (some may have been cut elsewhere since).
    std::size_t size() const { return connections_.size(); }

private:
    void pruneIfLarge();

    std::vector<Connection> connections_;
    std::size_t pruneAt_ = 16;
};

}  // namespace pf::core
