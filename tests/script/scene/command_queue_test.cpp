/*
 * Exercises the scene command queue without a scene: small lambdas stand in for the handlers and
 * tell by their result whether a command has finished. A finished command leaves the queue and an
 * unfinished one stays for the next pass. Handlers may change the queue while a pass is running,
 * by adding, clearing or asking for a restart, and the tests fix what the pass does then.
 * Promotion, which moves certain commands forward, is checked both by itself and as part of a
 * restart.
 */
#include <gtest/gtest.h>

#include "script/scene/command_queue.h"

namespace ember {
namespace {

std::vector<std::string> Names(const CommandQueue& queue) {
    std::vector<std::string> names;
    for (const PendingCommand& command : queue.Pending()) {
        names.push_back(command.name + (command.argument.empty() ? "" : ":" + command.argument));
    }
    return names;
}

TEST(CommandQueue, PriorityCommandsMoveToThePositionInReverseOrder) {
    CommandQueue queue;
    const std::string first = queue.PriorityCommands()[0];
    const std::string sixth = queue.PriorityCommands()[5];
    // From X, first, Y, sixth, the first move gives first, X, Y, sixth. The next puts sixth in
    // front of it, so the later of two promoted commands ends up ahead.
    for (const std::string& name : {std::string("X"), first, std::string("Y"), sixth}) {
        queue.QueueCommand(name, "");
    }
    queue.PromoteCommands(0);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{sixth, first, "X", "Y"}));

    CommandQueue held;
    for (const std::string& name : {first, std::string("X"), std::string("Y")}) {
        held.QueueCommand(name, "");
    }
    held.PromoteCommands(2);
    EXPECT_EQ(Names(held), (std::vector<std::string>{first, "X", "Y"})) << "a command before the position stays";
}

TEST(CommandQueue, RegisteredOrderedCommandsMoveAndTheOthersKeepTheirPlace) {
    CommandQueue queue;
    const std::string m = "TargetShake";
    queue.QueueCommand("X", "");
    queue.QueueCommand(m, "3_a");
    queue.QueueCommand(m, "5_b");
    queue.QueueCommand(m, "3_c");
    queue.PromoteCommands(0);
    EXPECT_EQ(Names(queue)[0], "X") << "nothing moves without a registration";
    // The registration covers the name together with the leading 3 of the argument, so 3_a and 3_c
    // move in turn to the front while 5_b stays behind X.
    queue.RegisterOrderedCommand(m, 3);
    queue.PromoteCommands(0);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{m + ":3_c", m + ":3_a", "X", m + ":5_b"}));
}

TEST(CommandQueue, APassRunsWhatHandlersQueueAndDropsWhatFinished) {
    CommandQueue queue;
    queue.QueueCommand("Wait", "");
    queue.QueueCommand("Start", "");
    std::vector<std::string> calls;
    int waits = 0;
    const CommandQueue::Dispatcher dispatch = [&](const std::string& name, const std::string&) {
        calls.push_back(name);
        if (name == "Start") {
            queue.QueueCommand("Step", "");
            return true;
        }
        if (name == "Wait") {
            // The first call makes waits 1 and keeps the command; the second makes it 2 and
            // finishes it, which empties the queue in the second pass.
            return ++waits > 1;
        }
        return name == "Step";
    };
    queue.RunPass(dispatch);
    EXPECT_EQ(calls, (std::vector<std::string>{"Wait", "Start", "Step"}));
    EXPECT_EQ(Names(queue), std::vector<std::string>{"Wait"});
    queue.RunPass(dispatch);
    EXPECT_TRUE(queue.Empty());
}

TEST(CommandQueue, AHandlerThatEmptiesTheQueueEndsThePass) {
    CommandQueue queue;
    queue.QueueCommand("End", "");
    queue.QueueCommand("After", "");
    std::vector<std::string> calls;
    queue.RunPass([&](const std::string& name, const std::string&) {
        calls.push_back(name);
        // The handler removes its own entry and then reports success, so the pass must neither
        // drop an entry that is gone nor go on to After.
        queue.Clear();
        return true;
    });
    EXPECT_EQ(calls, std::vector<std::string>{"End"});
    EXPECT_TRUE(queue.Empty());
}

TEST(CommandQueue, ARestartRequestWaitsForACommandThatFinishes) {
    CommandQueue queue;
    const std::string priority = queue.PriorityCommands()[0];
    queue.QueueCommand("Asks", "");
    queue.QueueCommand("Done", "");
    queue.QueueCommand("X", "");
    queue.QueueCommand(priority, "");
    std::vector<std::string> order;
    queue.RunPass([&](const std::string& name, const std::string&) {
        order.push_back(name);
        if (name == "Asks") {
            queue.RequestRestart();
            // As this command is unfinished, the request stays pending past it and takes effect
            // only when Done returns true.
            return false;
        }
        return name == "Done";
    });
    // "Done" finished at 1, so the priority command moved to 1, ahead of X.
    EXPECT_EQ(order, (std::vector<std::string>{"Asks", "Done", priority, "X"}));
    EXPECT_FALSE(queue.RestartPending());
}

}  // namespace
}  // namespace ember
