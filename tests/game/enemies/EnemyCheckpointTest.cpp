/*
 * Saves an enemy into a checkpoint payload, mostly passes the payload through JSON text, loads it
 * back, and checks the returned flag, the enemy's position, its facing bit and whether it is still
 * alive. A living enemy is found again by its id, while a wreck gets its place and facing from a
 * record kept under that id. Within a test the same enemy and sprite are reused, so a step starts
 * from the state the last one left, and a load that destroys the enemy has to come last.
 */
#include "game/enemies/EnemyCheckpoint.h"

#include "game/GameTestSupport.h"
#include "game/level/CheckpointEvents.h"
#include "graphics/RenderableComponent.h"

namespace {

class EnemyCheckpointTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("T_Layer", 0);
        // Outside any scene: its scene id is -1.
        enemy = MakeEntity("enemy", "{\"TransformComponent\": " + TransformText({10, 20}) + ", " +
                                        SpriteText("T_Layer") + "}");
        body = enemy->GetComponent<RenderableComponent>();
    }
    // The payload as the checkpoint file holds it: written as text and read back.
    static Json::Value ThroughFile(const Json::Value& payload) {
        return JsonText(Json::FastWriter().write(payload));
    }
    Vector2& Position() { return enemy->GetComponent<TransformComponent>()->transform.value.translation; }

    // Shared ownership keeps the object valid after a load destroys the enemy, so isAlive() can
    // still be asked.
    std::shared_ptr<Entity> enemy;
    std::shared_ptr<RenderableComponent> body;
};

TEST_F(EnemyCheckpointTest, TheLivingAreFoundAgainAndAWreckKeepsItsPlaceAndFacing) {
    Json::Value alive;
    SaveEnemyCheckpoint(alive, false, true, enemy, body.get());
    // The scene id -1 is stored unsigned and so wraps to 4294967295. The wreck records below use
    // the same number, as text, for their key.
    EXPECT_EQ(alive["enemies"]["alive_ids"][0].asUInt(), 4294967295u);
    EXPECT_TRUE(LoadEnemyCheckpoint(ThroughFile(alive), true, true, enemy, body.get()))
        << "id -1 found again";

    // Bits 0 and 1 are both set, and bit 0 is the facing that gets saved as true. The value is
    // then changed to 2, which clears bit 0, and loading makes it 3 again: bit 0 is restored and
    // bit 1 is left alone.
    body->flip_axis.value = 3;
    Json::Value dead;
    SaveEnemyCheckpoint(dead, true, true, enemy, body.get());
    // An empty "enemies" object gives a record in which this id is not among the living.
    dead["enemies"] = Json::Value(Json::objectValue);
    EXPECT_EQ(ThroughFile(dead)["enemies_position_and_orientation"]["4294967295"]["orientation"], true);
    Position() = Vector2(500, 500);
    body->flip_axis.value = 2;
    EXPECT_FALSE(LoadEnemyCheckpoint(ThroughFile(dead), true, true, enemy, body.get()));
    EXPECT_EQ(Position(), Vector2(10, 20));
    EXPECT_EQ(body->flip_axis.value, 3) << "bit 0 only";

    // Without a sprite the record has no orientation. Loading it clears bit 0, so the 3 left by
    // the previous step becomes 2.
    Json::Value noFacing;
    SaveEnemyCheckpoint(noFacing, true, true, enemy, nullptr);
    noFacing["enemies"] = Json::Value(Json::objectValue);
    EXPECT_FALSE(
        ThroughFile(noFacing)["enemies_position_and_orientation"]["4294967295"].isMember("orientation"));
    EXPECT_FALSE(LoadEnemyCheckpoint(ThroughFile(noFacing), true, true, enemy, body.get()));
    EXPECT_EQ(body->flip_axis.value, 2) << "a missing facing reads as right";

    // The payload stays null, and a null payload destroys nothing even though the load asks for
    // it. An object that merely lacks "enemies" is different: it means that nobody lived.
    Json::Value noWreck;
    SaveEnemyCheckpoint(noWreck, true, false, enemy, body.get());
    EXPECT_TRUE(noWreck.isNull()) << "dead without a wreck writes nothing";
    EXPECT_FALSE(LoadEnemyCheckpoint(noWreck, true, true, enemy, body.get())) << "no \"enemies\"";
    EXPECT_TRUE(enemy->isAlive()) << "no record at all: nothing else happens";
    Json::Value allDead;
    SaveEnemyCheckpoint(allDead, true, true, enemy, body.get());
    Position() = Vector2(500, 500);
    EXPECT_FALSE(LoadEnemyCheckpoint(ThroughFile(allDead), true, true, enemy, body.get()));
    EXPECT_EQ(Position(), Vector2(10, 20)) << "every enemy dead: no \"enemies\", the wreck restored all the same";
    // This must stay the last step: the id is not listed, there is no wreck to restore and
    // destruction is asked for, so the enemy is dead from here on.
    EXPECT_FALSE(LoadEnemyCheckpoint(JsonText("{\"enemies\": {}}"), true, true, enemy, body.get()));
    EXPECT_FALSE(enemy->isAlive()) << "gone with no wreck record: destroyed";
}

// A checkpoint taken after every enemy died has no "enemies": one that left no wreck stays gone.
TEST_F(EnemyCheckpointTest, EveryEnemyDeadAndThisOneLeftNoWreck) {
    Json::Value record;
    // An unrelated member makes the payload an object instead of null, so the absent "enemies"
    // counts as every enemy being dead.
    record["level"] = 4;
    SaveEnemyCheckpoint(record, true, false, enemy, body.get());
    EXPECT_FALSE(record.isMember("enemies"));
    EXPECT_FALSE(LoadEnemyCheckpoint(ThroughFile(record), false, true, enemy, body.get()));
    EXPECT_TRUE(enemy->isAlive()) << "kept unless asked to destroy";
    EXPECT_FALSE(LoadEnemyCheckpoint(ThroughFile(record), true, true, enemy, body.get()));
    EXPECT_FALSE(enemy->isAlive()) << "destroyed as it was";
}

TEST_F(EnemyCheckpointTest, ADamagedFileCountsAsMissingAndNeverThrows) {
    // Each text parses as JSON but has the wrong shape somewhere. In the list of ids, a string, a
    // negative number, an object and 4294967296, one more than 32 bits can hold, must all fail to
    // match 4294967295.
    const char* files[] = {
        "[]",
        "{\"enemies\": 5}",
        "{\"enemies\": {\"alive_ids\": \"4294967295\"}}",
        "{\"enemies\": {\"alive_ids\": [\"4294967295\", -1, {}, 4294967296]}}",
        "{\"enemies\": {}, \"enemies_position_and_orientation\": [1]}",
        "{\"enemies\": {}, \"enemies_position_and_orientation\": {\"4294967295\": 7}}",
        "{\"enemies\": {}, \"enemies_position_and_orientation\": {\"4294967295\": {\"pos\": [\"a\", 1], "
        "\"orientation\": 3}}}",
    };
    for (const char* text : files) {
        // Starting from true makes a load that throws fail the next check as well. The load is
        // told not to destroy, so one enemy serves for all the texts.
        bool alive = true;
        EXPECT_NO_THROW(alive = LoadEnemyCheckpoint(JsonText(text), false, true, enemy, body.get())) << text;
        EXPECT_FALSE(alive) << text;
        EXPECT_EQ(Position(), Vector2(10, 20)) << text;
        EXPECT_EQ(body->flip_axis.value, 0) << text;
    }
}

TEST_F(EnemyCheckpointTest, TheEventsCarryTheRecordsAndALoadWithoutAPayloadFindsNobody) {
    // The payload can be written although the event is const, which lets a save add its record to
    // an event it only receives by const reference.
    const CheckpointTakenEvent taken{std::weak_ptr<Entity>()};
    // Some other enemy lived: without any "enemies" record nothing is restored.
    taken.payload["enemies"]["alive_ids"].append(7u);
    SaveEnemyCheckpoint(taken, true, true, enemy, body.get());
    Position() = Vector2(99, 99);
    // The load event is given the address of this value, so it needs a name and must outlive the
    // event.
    const Json::Value file = ThroughFile(taken.payload);
    EXPECT_FALSE(LoadEnemyCheckpoint(CheckpointLoadEvent(&file), true, true, enemy, body.get()));
    EXPECT_EQ(Position(), Vector2(10, 20)) << "the wreck back in place";

    EXPECT_FALSE(LoadEnemyCheckpoint(CheckpointLoadEvent(nullptr), true, true, enemy, body.get()));
    EXPECT_TRUE(enemy->isAlive()) << "nothing read, nothing destroyed";
}

} // namespace
