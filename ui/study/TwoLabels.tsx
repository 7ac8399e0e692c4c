/** A button label with a shorter form for narrow windows (study.css shows one of the two). */
export function TwoLabels({ wide, short }: { wide: string; short: string }) {
  if (wide === short) return <>{wide}</>;
  return (
    <>
      <span class="label-wide">{wide}</span>
      <span class="label-short">{short}</span>
    </>
  );
}
