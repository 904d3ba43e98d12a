// A feed of datagrams to one network address (the bridge's chart plotter).
// A thread of its own looks up the address and sends, so a slow name lookup
// or a network that is down never holds up the main loop. A failure is told
// once in the message area; the next datagram tries again, and after a
// datagram gets through a later failure is told again.
#pragma once

#include <string>

// Starts the feed to "HOST:PORT" (a name or an IPv4 address; broadcast and
// multicast addresses are allowed). A feed already running is stopped first.
void udp_feed_start(const std::string& host_port);

// Queues one datagram and returns at once. When the sender cannot keep up,
// the oldest waiting datagrams are dropped (a fix is sent again each minute).
void udp_feed_send(std::string datagram);

// Sends what is waiting and stops the thread. Waits at most two seconds: a
// sender still held up by the network is left to end with the process.
void udp_feed_stop();
