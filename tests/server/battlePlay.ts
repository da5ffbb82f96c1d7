/**
 * A wild battle played out by the actions a client sends, for trying the program by hand: the
 * chosen move hurts the wild monster, the wild one hits back (never below 1 HP, so the lead does not
 * faint), a medicine heals, running ends it.
 * The numbers are fixed so a person can follow them: three moves win the battle.
 */
import { readFields } from "../../web/protocol/receipt";
import { battleStateFixture } from "./roomFixtures";

/** Share of the wild monster's HP one move takes. */
const moveDamagePercent = 40;
/** HP the wild monster's counter-attack takes from the own lead. */
const counterDamageHp = 3;
const medicineItemId = 17;

type Settlement = Readonly<Record<string, unknown>>;

const settlement = (outcome: string, winnerRole: string | null): Settlement => ({
  outcome,
  winnerRole,
  goldAwarded: 0,
  badgeAwarded: null,
  rewardItemAwarded: null,
  capturedVarnok: null,
  levelUps: [],
  evolutions: [],
  blackoutRespawnMapId: null,
});

export class BattlePlay {
  private readonly start = battleStateFixture();
  private readonly lead = this.start.ownParty[0]!;
  private wildHpPercent = 100;
  private ownHp = this.lead.currentHp;
  private readonly log = [...this.start.eventsLog];
  private damage: Record<string, unknown>[] = [];
  private damageSeq = 0;
  /** set once the battle is over */
  ending: Settlement | undefined;

  /** Takes one action of the given turn; false when the battle does not take it. */
  act(raw: unknown, turn: number): boolean {
    const action = readFields(raw);
    const actionType = action.text("actionType");
    this.damage = [];
    if (actionType === "run") {
      this.log.push("成功逃走了！");
      this.ending = settlement("escaped", null);
      return true;
    }
    if (actionType === "move") {
      if (!this.lead.moves.some((m) => m.slotIndex === action.number("moveSlotIndex"))) return false;
      this.hitWild(turn);
    } else if (actionType === "bag_item" && action.number("itemId") === medicineItemId) {
      this.ownHp = this.lead.maxHp;
      this.log.push(`${this.start.p1Active.displayName} 恢复了全部 HP。`);
    } else {
      return false;
    }
    if (this.ending === undefined) this.counterAttack(turn);
    return true;
  }

  /** The fields of the battle state that the actions so far have changed. */
  fields(): Readonly<Record<string, unknown>> {
    const ownPercent = this.percentOf(this.ownHp);
    return {
      p1Active: { ...this.start.p1Active, hpPercent: ownPercent },
      p2Active: { ...this.start.p2Active, hpPercent: this.wildHpPercent, fainted: this.wildHpPercent === 0 },
      p2RemainingCount: this.wildHpPercent === 0 ? 0 : 1,
      ownParty: [{ ...this.lead, currentHp: this.ownHp, hpPercent: ownPercent }],
      eventsLog: [...this.log],
      lastTurnDamageEvents: this.damage,
    };
  }

  private hitWild(turn: number): void {
    const wild = this.start.p2Active;
    this.wildHpPercent = Math.max(this.wildHpPercent - moveDamagePercent, 0);
    this.log.push(`${this.start.p1Active.displayName} 发动了攻击！`, `野生的${wild.displayName} 受到了 ${moveDamagePercent}% 的伤害。`);
    this.recordDamage("p2", wild.speciesId, wild.displayName, -moveDamagePercent, this.wildHpPercent, turn);
    if (this.wildHpPercent > 0) return;
    this.log.push(`野生的${wild.displayName} 倒下了！`);
    this.ending = settlement("p1_win", "p1");
  }

  private counterAttack(turn: number): void {
    const own = this.start.p1Active;
    const before = this.ownHp;
    this.ownHp = Math.max(this.ownHp - counterDamageHp, 1);
    this.log.push(`野生的${this.start.p2Active.displayName} 发起了攻击！${own.displayName} 失去了 ${before - this.ownHp} 点 HP。`);
    const after = this.percentOf(this.ownHp);
    this.recordDamage("p1", own.speciesId, own.displayName, after - this.percentOf(before), after, turn);
  }

  private percentOf(hp: number): number {
    return Math.round((hp / this.lead.maxHp) * 1000) / 10;
  }

  private recordDamage(side: string, speciesId: number, name: string, deltaPercent: number, remaining: number, turn: number): void {
    this.damage.push({ seq: this.damageSeq++, turn, side, targetSpeciesId: speciesId, targetName: name, deltaPercent, remainingHpPercent: remaining });
  }
}
